#pragma once
// What a scene shows by the device's class: how far its camera sees, where its fog closes in
// (before the far edge, so the world fades instead of ending) and its sun's shadows.
namespace cc {
class Camera;
class Light;
}  // namespace cc

namespace cc::content {

struct ViewByClass {
    int farClip[3];  // weak, medium, strong
    int fogEnd[3];
};

// The race islands' distances.
constexpr ViewByClass kRaceView{{260, 420, 2000}, {220, 300, 300}};

void addDeviceClassLooks(Camera* camera, Light* sun, const ViewByClass& view = kRaceView);

}  // namespace cc::content

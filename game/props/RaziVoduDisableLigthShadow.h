#pragma once
// Gives a light the shadows the device can afford: none on a device with at most
// `processorlimit` processors or `memorylimit` MB, hard ones from a small map up to
// `memorylimithardshadow` MB, soft ones from the larger map above.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class Light;
}

namespace cc::game {

class RaziVoduDisableLigthShadow : public Component {
public:
    // Shadow map sizes in texels (a depth map costs 4 bytes a texel: 1 MB and 4 MB).
    static constexpr int kHardShadowMapSize = 512;
    static constexpr int kSoftShadowMapSize = 1024;

    int processorlimit = 2;
    int memorylimit = 512;
    int memorylimithardshadow = 1024;
    Ref<Light> ligthtoset;

    // Sets the light's shadows for this device. Called at start, and by whoever wires the
    // component as soon as `ligthtoset` is set, so the scene loads with its final shadows (the
    // renderer prepares the shader variants of the shadows a scene has when it loads).
    void apply();
    void onStart() override { apply(); }
};

}  // namespace cc::game

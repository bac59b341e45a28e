#pragma once
// Key-framed motion of a figure's bones: per bone (addressed by its path below the animated
// root, "Hips/Spine"), keys for local position, rotation and scale, interpolated linearly
// (rotations along the shorter arc). Clips are built in code by content and shared by every
// figure that plays them.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace cc {

enum class AnimWrapMode { Once, Loop, PingPong, ClampForever };

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

struct BoneCurve {
    std::string path;  // "" is the animated root itself
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<Quaternion>> rotation;
    std::vector<Keyframe<Vector3>> scale;
};

class AnimationClip : public Object {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : Object(std::move(name)) {}

    AnimWrapMode wrapMode = AnimWrapMode::Loop;
    std::vector<BoneCurve> curves;

    // The curve of a bone, made on first use. Keys must be added in time order.
    BoneCurve& curve(const std::string& path);
    void addRotationKey(const std::string& path, float time, const Quaternion& q);
    void addPositionKey(const std::string& path, float time, const Vector3& p);

    // The last key time (0 for a clip without keys).
    float length() const;
    // Clip time for a play time under the wrap mode.
    float clipTime(float playTime) const;
    // True while a play time is still inside the clip (always for looping clips).
    bool playing(float playTime) const;
};

// Values of a curve at time t (the end keys hold before and after).
Vector3 sampleKeys(const std::vector<Keyframe<Vector3>>& keys, float t, const Vector3& fallback);
Quaternion sampleKeys(const std::vector<Keyframe<Quaternion>>& keys, float t, const Quaternion& fallback);

}  // namespace cc

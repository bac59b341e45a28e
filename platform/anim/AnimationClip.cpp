/*
 * Stores keys per bone path and turns a running play time into values: the wrap mode maps play
 * time to clip time, and the samplers mix the two keys around that time. The length is worked out
 * from the last keys on each call, so keys added later lengthen the clip at once. Both the length
 * and the key search rely on keys being in time order.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace cc {

// The reference points into the vector, so making another curve can invalidate it.
BoneCurve& AnimationClip::curve(const std::string& path) {
    for (auto& c : curves)
        if (c.path == path) return c;
    curves.push_back(BoneCurve{path, {}, {}, {}});
    return curves.back();
}

void AnimationClip::addRotationKey(const std::string& path, float time, const Quaternion& q) {
    curve(path).rotation.push_back({time, q});
}

void AnimationClip::addPositionKey(const std::string& path, float time, const Vector3& p) {
    curve(path).position.push_back({time, p});
}

float AnimationClip::length() const {
    float len = 0.0f;
    for (const auto& c : curves) {
        if (!c.position.empty()) len = std::max(len, c.position.back().time);
        if (!c.rotation.empty()) len = std::max(len, c.rotation.back().time);
        if (!c.scale.empty()) len = std::max(len, c.scale.back().time);
    }
    return len;
}

// For a clip of 2 s, play time 3.5 gives 1.5 with Loop, 0.5 with PingPong and 2 with the clamping
// modes.
float AnimationClip::clipTime(float t) const {
    const float len = length();
    if (len <= 0.0f || !std::isfinite(t)) return 0.0f;
    switch (wrapMode) {
        case AnimWrapMode::Loop: return Mathf::Repeat(t, len);
        case AnimWrapMode::PingPong: return Mathf::PingPong(t, len);
        case AnimWrapMode::Once:
        case AnimWrapMode::ClampForever: return std::clamp(t, 0.0f, len);
    }
    return 0.0f;
}

bool AnimationClip::playing(float t) const {
    return wrapMode == AnimWrapMode::Loop || wrapMode == AnimWrapMode::PingPong ||
           wrapMode == AnimWrapMode::ClampForever || t < length();
}

namespace {
template <class T, class Mix>
T sampleWith(const std::vector<Keyframe<T>>& keys, float t, const T& fallback, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two end checks above ensure that a key lies on both
    // sides, so hi - 1 is valid. With keys at 0 and 2, t = 0.5 mixes at 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    return mix(lo->value, hi->value, span > 0.0f ? (t - lo->time) / span : 1.0f);
}
}  // namespace

Vector3 sampleKeys(const std::vector<Keyframe<Vector3>>& keys, float t, const Vector3& fallback) {
    return sampleWith(keys, t, fallback, [](const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; });
}

Quaternion sampleKeys(const std::vector<Keyframe<Quaternion>>& keys, float t, const Quaternion& fallback) {
    return sampleWith(keys, t, fallback, [](const Quaternion& a, const Quaternion& b, float f) { return Quat::Slerp(a, b, f); });
}

}  // namespace cc

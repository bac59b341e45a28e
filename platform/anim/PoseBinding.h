#pragma once
// The bones of one figure as an animation sees them: every object below the animated root
// (the root included), found by path, with the local pose each had when the binding was made
// (the bind pose). Clips are sampled into a Pose over these bones, poses are blended, and the
// result is written back to the bones. Used by the Animator and the legacy Animation player.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cc {

class AnimationClip;
class SceneObject;

struct LocalPose {
    Vector3 position{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1.0f};
};

using Pose = std::vector<LocalPose>;

class PoseBinding {
public:
    // Collects the root and all its descendants; their current local poses become the bind pose.
    void bind(SceneObject& root);
    bool bound() const { return !bones_.empty(); }
    const Pose& bindPose() const { return bindPose_; }
    size_t size() const { return bones_.size(); }
    // Index of the bone at a path below the root ("" for the root), or -1.
    int indexOf(const std::string& path) const;
    SceneObject* bone(size_t index) const { return bones_[index].get(); }

    // `out` becomes the bind pose with the clip's curves at clip time t laid over it. Curves
    // whose bone is missing are skipped.
    void sample(const AnimationClip& clip, float t, Pose& out) const;
    // Writes a pose to the bones; values that are not finite keep the bind pose.
    void apply(const Pose& pose) const;

private:
    std::vector<Ref<SceneObject>> bones_;
    std::unordered_map<std::string, int> byPath_;
    Pose bindPose_;
};

// a blended towards b by t (0 = a, 1 = b), bone by bone.
void blendPoses(const Pose& a, const Pose& b, float t, Pose& out);

}  // namespace cc

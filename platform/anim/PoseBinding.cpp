/*
 * Flattens a figure's hierarchy into a bone list and moves poses between clips and those bones.
 * Binding fixes the order, and the bone list, the path map and each sampled Pose share its
 * indices, so a pose belongs to the binding it was sampled from. Sampling and blending touch no
 * object; the bones change when a pose is applied.
 */
#include "platform/anim/PoseBinding.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/SceneObject.h"

namespace cc {

namespace {
// Visits parents before children. The root has the empty path and its children carry no leading
// slash, as in "Hips/Spine".
void collect(Transform& t, const std::string& path, std::vector<Ref<SceneObject>>& bones,
             std::unordered_map<std::string, int>& byPath) {
    // emplace keeps the first entry, so of two siblings with the same name the later one still
    // gets a bone slot but no curve reaches it by path.
    byPath.emplace(path, static_cast<int>(bones.size()));
    bones.emplace_back(&t.sceneObject());
    for (Transform* c : t.children()) collect(*c, path.empty() ? c->sceneObject().name() : path + "/" + c->sceneObject().name(), bones, byPath);
}

bool finite(const LocalPose& p) {
    return Vec::isFinite(p.position) && Quat::isFinite(p.rotation) && Vec::isFinite(p.scale);
}
}  // namespace

void PoseBinding::bind(SceneObject& root) {
    bones_.clear();
    byPath_.clear();
    collect(root.transform(), "", bones_, byPath_);
    bindPose_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform& t = bones_[i]->transform();
        bindPose_[i] = {t.localPosition(), t.localRotation(), t.localScale()};
    }
}

int PoseBinding::indexOf(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? -1 : it->second;
}

void PoseBinding::sample(const AnimationClip& clip, float t, Pose& out) const {
    out = bindPose_;
    for (const BoneCurve& c : clip.curves) {
        const int i = indexOf(c.path);
        if (i < 0) continue;
        LocalPose& p = out[static_cast<size_t>(i)];
        p.position = sampleKeys(c.position, t, p.position);
        p.rotation = sampleKeys(c.rotation, t, p.rotation);
        p.scale = sampleKeys(c.scale, t, p.scale);
    }
}

void PoseBinding::apply(const Pose& pose) const {
    const size_t n = std::min(pose.size(), bones_.size());
    for (size_t i = 0; i < n; ++i) {
        SceneObject* b = bones_[i].get();
        if (!b) continue;
        // One bad component discards the bone's whole local pose: a scale that is not finite also
        // puts position and rotation back to the bind pose.
        const LocalPose& p = finite(pose[i]) ? pose[i] : bindPose_[i];
        Transform& t = b->transform();
        // Untouched bones are left alone, so their cached world poses stay valid.
        if (t.localPosition() != p.position) t.setLocalPosition(p.position);
        if (t.localRotation() != p.rotation) t.setLocalRotation(p.rotation);
        if (t.localScale() != p.scale) t.setLocalScale(p.scale);
    }
}

// Each value is read before it is overwritten, so out may be a or b itself. Positions 2 and 4 at t
// = 0.25 give 2.5.
void blendPoses(const Pose& a, const Pose& b, float t, Pose& out) {
    const size_t n = std::min(a.size(), b.size());
    out.resize(n);
    t = Mathf::Clamp01(t);
    for (size_t i = 0; i < n; ++i) {
        out[i].position = a[i].position + (b[i].position - a[i].position) * t;
        out[i].rotation = Quat::Slerp(a[i].rotation, b[i].rotation, t);
        out[i].scale = a[i].scale + (b[i].scale - a[i].scale) * t;
    }
}

}  // namespace cc

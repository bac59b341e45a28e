/*
 * Keeps a play time for the current clip and, during a crossfade, a second one for the clip being
 * left. The late update advances both, samples them into poses, blends those and writes the result
 * to the bones. Starting a clip only sets this state, so its first pose shows at the next sample,
 * while stopping puts a bound figure back in its bind pose at once.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc {

void Animation::addClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    const std::string n = name.empty() ? c->name() : name;
    for (auto& e : clips_)
        if (e.name == n) {
            e.clip = std::move(c);
            return;
        }
    clips_.push_back({n, std::move(c)});
}

std::shared_ptr<AnimationClip> Animation::getClip(const std::string& name) const {
    for (const auto& e : clips_)
        if (e.name == name) return e.clip;
    // The default clip can be found without having been added, by its own name or by an empty one.
    if (clip && (name.empty() || clip->name() == name)) return clip;
    return nullptr;
}

void Animation::ensureBound() {
    if (bound_) return;
    bound_ = true;
    binding_.bind(sceneObject());
}

bool Animation::play(const std::string& name) {
    ensureBound();
    auto c = getClip(name);
    if (!c) {
        Log::warning("Animation \"" + sceneObject().name() + "\": no clip \"" + name + "\"; the figure keeps its bind pose");
        stop();
        return false;
    }
    playing_ = std::move(c);
    fadingOut_ = nullptr;
    time_ = 0.0f;
    return true;
}

bool Animation::crossFade(const std::string& name, float fadeLength) {
    auto old = playing_;
    float oldTime = time_;
    if (!play(name)) return false;
    // The old clip and time were saved above because play clears both. Asking for the clip already
    // playing restarts it without a fade, and the length must be positive because sample divides
    // by it.
    if (old && old != playing_ && fadeLength > 0.0f) {
        fadingOut_ = std::move(old);
        oldTime_ = oldTime;
        fade_ = 0.0f;
        fadeLength_ = fadeLength;
    }
    return true;
}

void Animation::stop() {
    playing_ = nullptr;
    fadingOut_ = nullptr;
    time_ = 0.0f;
    if (bound_) binding_.apply(binding_.bindPose());
}

bool Animation::isPlaying() const { return playing_ && playing_->playing(time_); }

bool Animation::isPlaying(const std::string& name) const { return isPlaying() && getClip(name) == playing_; }

void Animation::onStart() {
    ensureBound();
    if (playAutomatically && clip) {
        addClip(clip);
        play(clip->name());
    }
}

void Animation::onLateUpdate() { sample(Time::deltaTime()); }

void Animation::sample(float dt) {
    if (!playing_) return;
    ensureBound();
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    time_ += dt;
    binding_.sample(*playing_, playing_->clipTime(time_), pose_);
    if (fadingOut_) {
        oldTime_ += dt;
        fade_ += dt;
        binding_.sample(*fadingOut_, fadingOut_->clipTime(oldTime_), scratch_);
        // The share is elapsed time over fade length: 0.15 s into a 0.3 s fade gives 0.5.
        blendPoses(scratch_, pose_, fade_ / fadeLength_, pose_);
        if (fade_ >= fadeLength_) fadingOut_ = nullptr;
    }
    binding_.apply(pose_);
    // A clip played once ends in its last pose and stops there.
    if (!playing_->playing(time_)) playing_ = nullptr;
}

}  // namespace cc

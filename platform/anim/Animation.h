#pragma once
// Legacy clip playback: a component holding named clips that plays one at a time (or fades
// from one to the next) on its object's hierarchy, without a state machine. Used by props and
// menu figures that only loop or play a clip on demand. Playing a clip it does not hold logs one
// line and leaves the figure in its bind pose.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/PoseBinding.h"
#include "platform/engine/Component.h"

namespace cc {

class AnimationClip;

class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;

    void addClip(std::shared_ptr<AnimationClip> c, const std::string& name = "");
    std::shared_ptr<AnimationClip> getClip(const std::string& name) const;
    // False (and one log line) when no clip has that name.
    bool play(const std::string& name = "");
    bool crossFade(const std::string& name, float fadeLength = 0.3f);
    void stop();
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    // Seconds into the playing clip.
    float time() const { return time_; }

    // Advances and writes the pose (late update calls it with the frame time).
    void sample(float dt);

    void onStart() override;
    void onLateUpdate() override;

private:
    struct Named {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    void ensureBound();
    std::vector<Named> clips_;
    std::shared_ptr<AnimationClip> playing_, fadingOut_;
    float time_ = 0.0f, oldTime_ = 0.0f, fade_ = 0.0f, fadeLength_ = 0.0f;
    bool bound_ = false;
    PoseBinding binding_;
    Pose pose_, scratch_;
};

}  // namespace cc

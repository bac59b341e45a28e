#pragma once
// Plays an AnimatorController on a figure: the state machine of each layer, crossfades between
// states, and the humanoid IK pass. Every late update (before other late-update components) it
//  1. advances each layer's state and fires the first transition whose conditions hold,
//  2. samples the current state's clip (blended with the next one during a crossfade) over the
//     bind pose and writes the bones it drives,
//  3. calls onAnimatorIK(layer) on the components of its object that implement AnimatorIKReceiver,
//     which set goals, look-at and body pose, and then solves them (body, look-at, feet, hands).
// States are addressed by name or by hash: stringToHash("Base Layer.up") is the full path hash of
// the state "up" in the layer "Base Layer". A disabled Animator leaves the bones where they are.
//
// Bad input never reaches a bone: a state without a clip holds the bind pose, a figure without
// humanoid bones skips IK, a target that is not finite is ignored, each with one log line.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanIK.h"
#include "platform/anim/PoseBinding.h"
#include "platform/engine/Component.h"

namespace cc {


struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Layer.state"
    int shortNameHash = 0;  // hash of "state"
    float normalizedTime = 0.0f;  // 1 per pass through the clip
    float length = 0.0f;          // seconds
    bool isName(std::string_view name) const;
};

// Components on the Animator's object that set IK goals implement this.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void onAnimatorIK(int layerIndex) = 0;
};

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    Avatar avatar = Avatar::standard();  // Avatar{} (no bone names): a prop, animated without IK
    float speed = 1.0f;
    // IK receivers on other objects (a figure's holder), called after the ones on this object.
    std::vector<Ref<Component>> ikReceivers;

    // CRC-32 of the UTF-8 text, as a signed int.
    static int stringToHash(std::string_view text);

    // Parameters. Unknown names are ignored (one log line per name).
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // States.
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;  // zero while not in transition
    bool isInTransition(int layer) const;
    // The weight of the next state in the running crossfade (0 without one).
    float transitionProgress(int layer) const;
    // Jumps to a state (by name in the layer) / fades to it over `seconds`.
    void play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    void crossFade(const std::string& stateName, float seconds, int layer = 0);

    // Humanoid.
    bool isHuman() const;
    SceneObject* getBoneTransform(HumanBodyBones bone) const;
    // Valid inside onAnimatorIK: goals in world space, weights 0..1 (reset to 0 every frame).
    void setIKPosition(AvatarIKGoal goal, const Vector3& position);
    void setIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setLookAtPosition(const Vector3& position);
    void setLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    Vector3 bodyPosition() const;
    Quaternion bodyRotation() const;
    void setBodyPosition(const Vector3& p);
    void setBodyRotation(const Quaternion& q);
    // A humanoid bone's local rotation for this frame, applied after the body and before look-at.
    void setBoneLocalRotation(HumanBodyBones bone, const Quaternion& q);

    // One evaluation over `dt` seconds (late update calls it with the frame time).
    void evaluate(float dt);
    // Binds to the current hierarchy again (after bones were added or renamed).
    void rebind();

    int executionOrder() const override { return -100; }
    void onStart() override;
    void onLateUpdate() override;

private:
    struct LayerRun {
        int state = -1;
        float time = 0.0f;  // seconds in the current state
        int next = -1;
        float nextTime = 0.0f;
        float fade = 0.0f;      // seconds into the crossfade
        float duration = 0.0f;  // of the crossfade
    };
    struct Goal {
        Vector3 position{0.0f};
        Quaternion rotation{1, 0, 0, 0};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        bool rejected = false;  // given a value that is not finite this frame
    };
    struct LookAt {
        Vector3 position{0.0f};
        float weight = 0.0f, body = 0.0f, head = 1.0f, eyes = 0.0f, clamp = 0.5f;
        bool rejected = false;
    };

    void ensureBound();
    int parameter(const std::string& name, bool forWrite) const;
    bool conditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void consumeTriggers(const std::vector<AnimatorCondition>& conditions);
    float stateLength(int layer, int state) const;
    void advanceLayer(int layer, float dt);
    void sampleLayer(int layer, Pose& out);
    void runIK();
    void solveLimb(AvatarIKGoal goal);
    Transform* human(HumanBodyBones b) const;
    void warnOnce(const std::string& key, const std::string& text) const;

    bool bound_ = false;
    PoseBinding binding_;
    std::vector<char> driven_;  // bones this animator writes
    std::array<int, kHumanBoneCount> human_{};
    std::array<Vector3, kHumanBoneCount> forward_{};  // each bone's local axis along the figure's forward
    bool isHuman_ = false;
    std::vector<float> params_;
    std::vector<LayerRun> layers_;
    Pose pose_, scratch_;
    std::array<Goal, kIKGoalCount> goals_{};
    LookAt lookAt_;
    bool inIK_ = false;
    bool bodyPositionSet_ = false, bodyRotationSet_ = false;
    Vector3 bodyPosition_{0.0f};
    Quaternion bodyRotation_{1, 0, 0, 0};
    std::vector<std::pair<HumanBodyBones, Quaternion>> boneRotations_;
    mutable std::vector<std::string> warned_;
};

}  // namespace cc

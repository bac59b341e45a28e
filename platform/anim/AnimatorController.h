#pragma once
// The state machine an Animator runs, shared by every figure that uses it: parameters (bool,
// float, int, trigger), layers of states (each playing a clip or nothing), and transitions
// between them with conditions on the parameters, an optional exit time and a crossfade.
// Content builds controllers in code:
//   auto c = std::make_shared<AnimatorController>();
//   c->addParameter("Do", AnimatorParameterType::Bool);
//   auto& base = c->addLayer("Base Layer");
//   base.addState("idle", idleClip); base.addState("up", upClip);
//   base.addTransition("idle", "up", {{AnimatorConditionMode::If, "Do"}}, 0.1f);
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace cc {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;   // crossfade, seconds
    bool hasExitTime = false;
    float exitTime = 1.0f;    // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;  // none: the state holds the bind pose
    float speed = 1.0f;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorStateTransition> transitions;

    AnimatorState& addState(const std::string& stateName, std::shared_ptr<AnimationClip> motion = nullptr);
    AnimatorStateTransition& addTransition(const std::string& from, const std::string& to,
                                           std::vector<AnimatorCondition> conditions, float duration = 0.25f);
    int stateIndex(const std::string& stateName) const;
};

class AnimatorController : public Object {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    void addParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0.0f);
    AnimatorControllerLayer& addLayer(const std::string& name);
    int parameterIndex(const std::string& name) const;
};

}  // namespace cc

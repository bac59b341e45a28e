/*
 * Fills a controller's parameter, state, transition and layer lists by appending, and finds
 * entries by name with a linear search from the front.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimationClip.h"

namespace cc {

// The returned reference points into the states vector, so the next addState on this layer can
// leave it dangling; finish changing one state before adding another.
AnimatorState& AnimatorControllerLayer::addState(const std::string& stateName, std::shared_ptr<AnimationClip> motion) {
    states.push_back(AnimatorState{stateName, std::move(motion), 1.0f});
    return states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::addTransition(const std::string& from, const std::string& to,
                                                                std::vector<AnimatorCondition> conditions, float duration) {
    AnimatorStateTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.duration = duration;
    transitions.push_back(std::move(t));
    return transitions.back();
}

// The first match wins, so a later state with the same name is not found by name. Appending keeps
// earlier indices valid.
int AnimatorControllerLayer::stateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

void AnimatorController::addParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
    parameters.push_back({name, type, defaultValue});
}

AnimatorControllerLayer& AnimatorController::addLayer(const std::string& name) {
    layers.push_back(AnimatorControllerLayer{name, {}, {}, {}});
    return layers.back();
}

int AnimatorController::parameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace cc

/*
 * Runs a layered state machine over clips, then bends the resulting pose with inverse kinematics.
 * The late update advances the layers, samples them into one pose, writes it to the bones and
 * calls the IK receivers, whose requests are solved on top of the written pose. Parameters set by
 * game code take effect when the layers next advance; the setters bind first, because binding is
 * what fills the parameter and layer lists. IK requests last for one pass, so a receiver has to
 * repeat them at each call.
 */
#include "platform/anim/Animator.h"

// Inner design: the animator binds lazily to its object's hierarchy (PoseBinding) on the first
// evaluation, finds the humanoid bones by name and records, per bone, which local axis points
// along the figure's forward (the look-at aims that axis). Each evaluation starts from the bind
// pose, so IK never builds on last frame's answer. Parameters are one float each (bools and
// triggers as 0/1), indexed like the controller's parameter list.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {
// Entry i is the CRC-32 remainder of the single byte i, worked out low bit first, so that
// stringToHash can take a whole byte per step; entry 1 is 0x77073096.
std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
}  // namespace

// Standard CRC-32 with all bits set at the start and flipped at the end: "123456789" gives
// 0xCBF43926. Values above 0x7FFFFFFF come out as negative ints, so hashes are only good for
// equality tests. The table is built once, on the first call.
int Animator::stringToHash(std::string_view text) {
    static const std::array<uint32_t, 256> table = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : text) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// Accepts both "Layer.State" and the bare state name, by comparing hashes; the case of the letters
// matters.
bool AnimatorStateInfo::isName(std::string_view name) const {
    const int h = Animator::stringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

// The key, not the text, decides what counts as a repeat. Callers put the parameter, state or goal
// name into it, so two different missing names both get their line. Rebinding does not clear the
// list.
void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::warning("Animator \"" + sceneObject().name() + "\": " + text);
}

// Binding ------------------------------------------------------------------------------------

void Animator::onStart() { ensureBound(); }

// Needed after the hierarchy, the avatar names or the controller change, since the bone indices
// and lists are built only at binding. It also puts parameters back to their defaults and layers
// back to their default states.
void Animator::rebind() {
    bound_ = false;
    ensureBound();
}

// The flag is set first, so a figure with missing bones is searched once and not again each frame;
// the outcome stands until rebind.
void Animator::ensureBound() {
    if (bound_) return;
    bound_ = true;
    binding_.bind(sceneObject());
    // Runs parallel to the binding's bones: 1 marks a bone that evaluate writes from the pose,
    // either as a humanoid bone or because some state's clip has a curve for it.
    driven_.assign(binding_.size(), 0);
    human_.fill(-1);
    const Quaternion rootInv = Quat::Inverse(transform().rotation());
    std::string missing;
    for (int b = 0; b < kHumanBoneCount; ++b) {
        // The first bone in binding order with the wanted name wins; later ones with the same name
        // are ignored.
        for (size_t i = 0; i < binding_.size(); ++i)
            if (binding_.bone(i) && binding_.bone(i)->name() == avatar.boneNames[static_cast<size_t>(b)]) {
                human_[static_cast<size_t>(b)] = static_cast<int>(i);
                driven_[i] = 1;
                // The bone's rotation in the figure's frame, inverted, carries the figure's
                // forward into the bone's own axes. A bone turned 90 degrees about Y from the root
                // gets (-1, 0, 0). This is read from the pose at binding time.
                const Quaternion inRoot = rootInv * binding_.bone(i)->transform().rotation();
                forward_[static_cast<size_t>(b)] = Quat::Inverse(inRoot) * Vector3(0, 0, 1);
                break;
            }
        if (human_[static_cast<size_t>(b)] < 0 && !Avatar::optional(static_cast<HumanBodyBones>(b)))
            missing += (missing.empty() ? "" : ", ") + avatar.boneNames[static_cast<size_t>(b)];
    }
    // A prop (an avatar without bone names) has no IK, and nothing to warn about.
    const bool prop = avatar.boneNames[0].empty();
    // One missing required bone turns off IK for the whole figure, while optional bones may be
    // absent.
    isHuman_ = !prop && missing.empty();
    if (!isHuman_ && human_[0] >= 0) warnOnce("bones", "no humanoid bone named " + missing + "; IK is off, the figure keeps its bind pose");
    if (!isHuman_ && human_[0] < 0 && !prop) warnOnce("bones", "the figure has no bones; IK is off, it keeps its bind pose");

    params_.clear();
    layers_.clear();
    if (const auto& c = runtimeAnimatorController) {
        for (const auto& p : c->parameters) params_.push_back(p.defaultValue);
        for (const auto& layer : c->layers) {
            LayerRun run;
            // An unknown default state falls back to the first one. A layer without states runs at
            // -1, which the other methods take as having no state and show as the bind pose.
            run.state = layer.states.empty() ? -1 : std::max(0, layer.stateIndex(layer.defaultState));
            layers_.push_back(run);
            for (const auto& s : layer.states) {
                if (!s.motion) continue;
                // Curves of all states are marked, not just those of the current state, so the set
                // of driven bones stays the same when states change.
                for (const auto& curve : s.motion->curves) {
                    const int i = binding_.indexOf(curve.path);
                    if (i >= 0) driven_[static_cast<size_t>(i)] = 1;
                }
            }
        }
    }
}

// Parameters ---------------------------------------------------------------------------------

int Animator::parameter(const std::string& name, bool forWrite) const {
    const auto& c = runtimeAnimatorController;
    const int i = c ? c->parameterIndex(name) : -1;
    // The size check guards against a controller whose parameter list is longer than it was at
    // binding.
    if (i < 0 || static_cast<size_t>(i) >= params_.size()) {
        if (forWrite || c) warnOnce("param:" + name, "no parameter \"" + name + "\"");
        return -1;
    }
    return i;
}

void Animator::setBool(const std::string& name, bool value) {
    ensureBound();
    if (int i = parameter(name, true); i >= 0) params_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const int i = parameter(name, false);
    return i >= 0 && params_[static_cast<size_t>(i)] != 0.0f;
}
void Animator::setFloat(const std::string& name, float value) {
    ensureBound();
    // A value that is not finite leaves the previous one in place, so conditions do not have to
    // deal with NaN.
    if (int i = parameter(name, true); i >= 0 && std::isfinite(value)) params_[static_cast<size_t>(i)] = value;
}
float Animator::getFloat(const std::string& name) const {
    const int i = parameter(name, false);
    return i >= 0 ? params_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::setInteger(const std::string& name, int value) {
    ensureBound();
    // Stored as a float, whole numbers up to 16777216 stay exact.
    if (int i = parameter(name, true); i >= 0) params_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::getInteger(const std::string& name) const {
    const int i = parameter(name, false);
    // Reading a float parameter this way cuts off the fraction: 2.9 gives 2.
    return i >= 0 ? static_cast<int>(params_[static_cast<size_t>(i)]) : 0;
}
// A trigger is a bool that stays set until a taken transition that tests it puts it back to 0, or
// resetTrigger does.
void Animator::setTrigger(const std::string& name) { setBool(name, true); }
void Animator::resetTrigger(const std::string& name) { setBool(name, false); }

// All conditions must hold, and an empty list holds. An unknown parameter fails the whole list, so
// a misspelt name blocks its transition rather than letting it through. The caller must have a
// controller.
bool Animator::conditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (const auto& c : conditions) {
        const int i = runtimeAnimatorController->parameterIndex(c.parameter);
        if (i < 0 || static_cast<size_t>(i) >= params_.size()) return false;
        const float v = params_[static_cast<size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only parameters of the trigger type; a bool tested by the same transition keeps its
// value.
void Animator::consumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    const auto& c = *runtimeAnimatorController;
    for (const auto& cond : conditions) {
        const int i = c.parameterIndex(cond.parameter);
        if (i >= 0 && c.parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(i)] = 0.0f;
    }
}

// States -------------------------------------------------------------------------------------

float Animator::stateLength(int layer, int state) const {
    const auto& l = runtimeAnimatorController->layers[static_cast<size_t>(layer)];
    if (state < 0 || static_cast<size_t>(state) >= l.states.size()) return 1.0f;
    const auto& m = l.states[static_cast<size_t>(state)].motion;
    // A state without motion counts one second per pass, as an empty clip would.
    const float len = m ? m->length() : 0.0f;
    // The result is above zero, which lets callers divide by it to get a normalized time.
    return len > 0.0f ? len : 1.0f;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const auto& c = runtimeAnimatorController;
    if (!c || layer < 0 || static_cast<size_t>(layer) >= c->layers.size()) return info;
    const auto& l = c->layers[static_cast<size_t>(layer)];
    int state = -1;
    float time = 0.0f;
    // Before binding there are no layer runs yet, and being const this method does not bind; it
    // then reports the default state at time 0.
    if (static_cast<size_t>(layer) < layers_.size()) {
        state = layers_[static_cast<size_t>(layer)].state;
        time = layers_[static_cast<size_t>(layer)].time;
    } else if (!l.states.empty()) {
        state = std::max(0, l.stateIndex(l.defaultState));
    }
    if (state < 0) return info;
    const std::string& name = l.states[static_cast<size_t>(state)].name;
    info.fullPathHash = stringToHash(l.name + "." + name);
    info.shortNameHash = stringToHash(name);
    info.length = stateLength(layer, state);
    // Not wrapped: 5 s into a 2 s clip gives 2.5, so the whole part counts finished passes.
    info.normalizedTime = time / info.length;
    return info;
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // This check also proves the layer index and the next state valid for the lookups below.
    if (!isInTransition(layer)) return info;
    const auto& run = layers_[static_cast<size_t>(layer)];
    const auto& l = runtimeAnimatorController->layers[static_cast<size_t>(layer)];
    const std::string& name = l.states[static_cast<size_t>(run.next)].name;
    info.fullPathHash = stringToHash(l.name + "." + name);
    info.shortNameHash = stringToHash(name);
    info.length = stateLength(layer, run.next);
    info.normalizedTime = run.nextTime / info.length;
    return info;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::transitionProgress(int layer) const {
    if (!isInTransition(layer)) return 0.0f;
    const auto& run = layers_[static_cast<size_t>(layer)];
    // 0.1 s into a 0.25 s fade gives 0.4. Without a duration the fade counts as complete.
    return run.duration > 0.0f ? Mathf::Clamp01(run.fade / run.duration) : 1.0f;
}

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    ensureBound();
    if (!runtimeAnimatorController || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
    const int s = runtimeAnimatorController->layers[static_cast<size_t>(layer)].stateIndex(stateName);
    if (s < 0) {
        warnOnce("state:" + stateName, "no state \"" + stateName + "\"");
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // A fresh run also drops any crossfade under way, so the new state shows at full weight.
    run = LayerRun{};
    run.state = s;
    // The start is given as a share of the state's length: 0.5 in a 2 s clip starts at 1 s.
    run.time = (std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * stateLength(layer, s);
}

void Animator::crossFade(const std::string& stateName, float seconds, int layer) {
    ensureBound();
    if (!runtimeAnimatorController || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
    const int s = runtimeAnimatorController->layers[static_cast<size_t>(layer)].stateIndex(stateName);
    if (s < 0) {
        warnOnce("state:" + stateName, "no state \"" + stateName + "\"");
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // Written as a negated test so that a NaN duration also switches at once. A layer without a
    // current state has nothing to fade from.
    if (!(seconds > 0.0f) || run.state < 0) return play(stateName, layer);
    // The current state stays the reported one until the fade ends. A fade already under way has
    // its target replaced and its blend started over.
    run.next = s;
    run.nextTime = 0.0f;
    run.fade = 0.0f;
    run.duration = seconds;
}

void Animator::advanceLayer(int layer, float dt) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const auto& l = runtimeAnimatorController->layers[static_cast<size_t>(layer)];
    if (run.state < 0) return;
    auto stateSpeed = [&](int s) { return l.states[static_cast<size_t>(s)].speed * speed; };
    // The state's speed and the animator's multiply: with 2 and 0.5, a 0.02 s frame advances the
    // state by 0.02 s.
    run.time += dt * stateSpeed(run.state);
    if (run.next >= 0) {
        run.nextTime += dt * stateSpeed(run.next);
        // The fade counts plain frame time, so the speeds do not stretch or shorten it.
        run.fade += dt;
        if (run.fade >= run.duration) {
            run.state = run.next;
            // The target state has been running during the fade; carrying its time over keeps the
            // motion from jumping back to its start.
            run.time = run.nextTime;
            run.next = -1;
        }
        return;  // a running crossfade is not interrupted
    }
    const std::string& current = l.states[static_cast<size_t>(run.state)].name;
    const float normalized = run.time / stateLength(layer, run.state);
    // List order is priority: the first transition that passes every test is taken, and at most
    // one per layer in an evaluation.
    for (const auto& t : l.transitions) {
        if (!t.from.empty() && t.from != current) continue;
        // An empty source means any state. Without this test, such a transition would restart its
        // own target for as long as its conditions held.
        if (t.from.empty() && t.to == current) continue;
        // A transition with nothing to wait for leaves at the end of its state.
        const bool exitTime = t.hasExitTime || t.conditions.empty();
        // Normalized time keeps growing over passes, so an exit time of 0.75 in a 2 s clip opens
        // at 1.5 s and stays open afterwards.
        if (exitTime && normalized < (t.hasExitTime ? t.exitTime : 1.0f)) continue;
        if (!conditionsHold(t.conditions)) continue;
        const int to = l.stateIndex(t.to);
        if (to < 0) {
            warnOnce("state:" + t.to, "transition to the missing state \"" + t.to + "\"");
            continue;
        }
        // Triggers are spent only here, once the target is known to exist. Transitions that were
        // turned down leave theirs pending.
        consumeTriggers(t.conditions);
        if (t.duration > 0.0f) {
            run.next = to;
            run.nextTime = 0.0f;
            run.fade = 0.0f;
            run.duration = t.duration;
        } else {
            run.state = to;
            run.time = 0.0f;
        }
        break;
    }
}

// The current state is sampled into the output and the next one into the shared scratch pose, then
// the two are mixed by the progress of the fade.
void Animator::sampleLayer(int layer, Pose& out) {
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    const auto& l = runtimeAnimatorController->layers[static_cast<size_t>(layer)];
    auto sampleState = [&](int s, float time, Pose& into) {
        const AnimatorState& st = l.states[static_cast<size_t>(s)];
        if (!st.motion) {
            warnOnce("clip:" + st.name, "state \"" + l.name + "." + st.name + "\" has no clip; the figure holds its bind pose");
            into = binding_.bindPose();
            return;
        }
        binding_.sample(*st.motion, st.motion->clipTime(time), into);
    };
    if (run.state < 0) {
        out = binding_.bindPose();
        return;
    }
    sampleState(run.state, run.time, out);
    if (run.next >= 0) {
        sampleState(run.next, run.nextTime, scratch_);
        blendPoses(out, scratch_, transitionProgress(layer), out);
    }
}

// Evaluation ---------------------------------------------------------------------------------

void Animator::onLateUpdate() { evaluate(Time::deltaTime()); }

void Animator::evaluate(float dt) {
    ensureBound();
    if (!binding_.bound()) return;
    // A bad frame time counts as zero, so the pose is still written and IK still runs, without
    // time moving on.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    if (runtimeAnimatorController && !layers_.empty()) {
        // Layers advance in order and share the parameters, so a trigger spent by one layer is
        // already cleared for the layers after it.
        for (size_t l = 0; l < layers_.size(); ++l) advanceLayer(static_cast<int>(l), dt);
        // Later layers override the base layer where they animate (full weight).
        sampleLayer(0, pose_);
        for (size_t l = 1; l < layers_.size(); ++l) {
            Pose layerPose;
            sampleLayer(static_cast<int>(l), layerPose);
            // A bone counts as animated by this layer when its sampled position or rotation
            // differs from the bind pose. Otherwise the result of the layers below stays; where
            // several layers move a bone, the last one wins.
            for (size_t i = 0; i < pose_.size() && i < layerPose.size(); ++i)
                if (layerPose[i].position != binding_.bindPose()[i].position ||
                    layerPose[i].rotation != binding_.bindPose()[i].rotation)
                    pose_[i] = layerPose[i];
        }
    } else {
        pose_ = binding_.bindPose();
    }
    // Only the bones this animator drives are written; the rest stay where code put them.
    for (size_t i = 0; i < pose_.size(); ++i)
        if (!driven_[i]) {
            // Reading back the present local values makes the write below leave the bone as it is.
            // An entry without a bone borrows this object's values just to stay filled.
            const Transform& t = binding_.bone(i) ? binding_.bone(i)->transform() : transform();
            pose_[i] = {t.localPosition(), t.localRotation(), t.localScale()};
        }
    binding_.apply(pose_);
    // Must follow the write, because IK starts from the bones' transforms and not from pose_.
    runIK();
}

// IK -------------------------------------------------------------------------------------------

bool Animator::isHuman() const { return isHuman_; }

// Returns null for a bone that was not found at binding or is no longer there; callers have to
// check.
Transform* Animator::human(HumanBodyBones b) const {
    const int i = human_[static_cast<size_t>(b)];
    if (i < 0) return nullptr;
    SceneObject* o = binding_.bone(static_cast<size_t>(i));
    return o ? &o->transform() : nullptr;
}

SceneObject* Animator::getBoneTransform(HumanBodyBones bone) const {
    // Binding here lets other code ask for bones before this component has started.
    const_cast<Animator*>(this)->ensureBound();
    Transform* t = human(bone);
    return t ? &t->sceneObject() : nullptr;
}

void Animator::setIKPosition(AvatarIKGoal goal, const Vector3& position) {
    // Kept apart from the warning, which appears once, while the rejection has to hold in each
    // pass with a bad value. It makes solveLimb leave the limb alone instead of pulling it to an
    // older position.
    if (!Vec::isFinite(position)) goals_[static_cast<size_t>(goal)].rejected = true;
    if (!Vec::isFinite(position)) return warnOnce(std::string("nan:") + goalName(goal), std::string("IK goal ") + goalName(goal) + " is not a finite position; ignored");
    goals_[static_cast<size_t>(goal)].position = position;
}
void Animator::setIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    // Shares its flag with the position, so a bad rotation drops the whole goal for this pass.
    if (!Quat::isFinite(rotation)) goals_[static_cast<size_t>(goal)].rejected = true;
    if (!Quat::isFinite(rotation)) return warnOnce(std::string("nanr:") + goalName(goal), std::string("IK goal ") + goalName(goal) + " is not a finite rotation; ignored");
    goals_[static_cast<size_t>(goal)].rotation = Quat::Normalize(rotation);
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    // runIK sets the weights to 0 before it calls the receivers, so a weight set outside
    // onAnimatorIK has no effect.
    goals_[static_cast<size_t>(goal)].positionWeight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<size_t>(goal)].rotationWeight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}
void Animator::setLookAtPosition(const Vector3& position) {
    if (!Vec::isFinite(position)) lookAt_.rejected = true;
    if (!Vec::isFinite(position)) return warnOnce("nan:look", "look-at target is not a finite position; ignored");
    lookAt_.position = position;
}
void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    auto w = [](float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; };
    lookAt_.weight = w(weight);
    lookAt_.body = w(bodyWeight);
    lookAt_.head = w(headWeight);
    lookAt_.eyes = w(eyesWeight);
    lookAt_.clamp = w(clampWeight);
}

// The hips stand for the body; a figure without them answers with its own transform.
Vector3 Animator::bodyPosition() const {
    Transform* hips = human(HumanBodyBones::Hips);
    return hips ? hips->position() : transform().position();
}
Quaternion Animator::bodyRotation() const {
    Transform* hips = human(HumanBodyBones::Hips);
    return hips ? hips->rotation() : transform().rotation();
}
// Only notes the request; runIK moves the hips after all receivers have run, so the last finite
// value wins.
void Animator::setBodyPosition(const Vector3& p) {
    if (!Vec::isFinite(p)) return warnOnce("nan:body", "body position is not finite; ignored");
    bodyPosition_ = p;
    bodyPositionSet_ = true;
}
void Animator::setBodyRotation(const Quaternion& q) {
    if (!Quat::isFinite(q)) return warnOnce("nanr:body", "body rotation is not finite; ignored");
    bodyRotation_ = Quat::Normalize(q);
    bodyRotationSet_ = true;
}

void Animator::setBoneLocalRotation(HumanBodyBones bone, const Quaternion& q) {
    if (!Quat::isFinite(q)) return warnOnce("nanr:bone", "bone rotation is not finite; ignored");
    // Kept in call order and applied in that order, so a later request for the same bone replaces
    // an earlier one.
    boneRotations_.emplace_back(bone, Quat::Normalize(q));
}

void Animator::runIK() {
    std::vector<AnimatorIKReceiver*> receivers;
    for (const auto& c : sceneObject().components())
        if (auto* r = dynamic_cast<AnimatorIKReceiver*>(c.get()); r && c->enabled()) receivers.push_back(r);
    for (const auto& c : ikReceivers)
        if (auto* r = dynamic_cast<AnimatorIKReceiver*>(c.get()); r && c->isActiveAndEnabled()) receivers.push_back(r);
    // Without receivers nobody can ask for anything, so the animated pose stands as written.
    if (receivers.empty()) return;
    boneRotations_.clear();
    // Weights and rejections start over, while goal positions and rotations are kept. A receiver
    // that stops setting its weight lets go of the limb.
    for (Goal& g : goals_) {
        g.positionWeight = g.rotationWeight = 0.0f;
        g.rejected = false;
    }
    lookAt_.weight = 0.0f;
    lookAt_.rejected = false;
    bodyPositionSet_ = bodyRotationSet_ = false;
    inIK_ = true;
    for (AnimatorIKReceiver* r : receivers) r->onAnimatorIK(0);
    inIK_ = false;
    // Receivers are called even on a figure without a full set of bones, but their requests end
    // here.
    if (!isHuman_) return;

    // The hips go first because moving them carries the rest of the body along. Bone rotations,
    // look-at and limbs follow, so that hands and feet are solved last, against a trunk that no
    // longer moves.
    if (Transform* hips = human(HumanBodyBones::Hips)) {
        if (bodyRotationSet_) hips->setRotation(bodyRotation_);
        if (bodyPositionSet_) hips->setPosition(bodyPosition_);
    }
    for (const auto& [bone, q] : boneRotations_)
        if (Transform* t = human(bone)) t->setLocalRotation(q);
    if (lookAt_.weight > 0.0f && !lookAt_.rejected) {
        // The clamp narrows the allowed turn: 0 gives 180 degrees, 0.5 gives 90 and 1 gives none.
        const float maxDegrees = (1.0f - lookAt_.clamp) * 180.0f;
        const float w = lookAt_.weight;
        using B = HumanBodyBones;
        auto turn = [&](B b, float fraction) {
            if (Transform* t = human(b)) turnTowards(*t, forward_[static_cast<size_t>(b)], lookAt_.position, fraction, maxDegrees);
        };
        // Spine and chest share the body weight: a full look-at with a body weight of 0.4 gives
        // 0.2 to each. The order runs from parent to child, so the head aims from where the trunk
        // has ended up.
        turn(B::Spine, w * lookAt_.body * 0.5f);
        turn(B::Chest, w * lookAt_.body * 0.5f);
        turn(B::Head, w * lookAt_.head);
        turn(B::LeftEye, w * lookAt_.eyes);
        turn(B::RightEye, w * lookAt_.eyes);
    }
    for (AvatarIKGoal g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand})
        solveLimb(g);
}

void Animator::solveLimb(AvatarIKGoal goal) {
    const Goal& g = goals_[static_cast<size_t>(goal)];
    const auto limb = limbOf(goal);
    Transform* upper = human(limb[0]);
    Transform* lower = human(limb[1]);
    Transform* end = human(limb[2]);
    // A limb needs all three of its bones, and a rejected goal leaves it in its animated pose.
    if (!upper || !lower || !end || g.rejected) return;
    if (g.positionWeight > 0.0f) {
        const bool arm = goal == AvatarIKGoal::LeftHand || goal == AvatarIKGoal::RightHand;
        // Elbows bend back and down, knees forward and up, in the figure's own frame.
        const Vector3 hint = transform().rotation() * (arm ? Vector3(0, -0.5f, -1) : Vector3(0, 0.3f, 1));
        const TwoBoneResult r = solveTwoBone(*upper, *lower, *end, g.position, g.positionWeight, hint);
        // Misses of up to 0.01 pass without a line; beyond that the goal is reported once per
        // limb.
        if (r.missedBy > 0.01f)
            warnOnce(std::string("reach:") + goalName(goal), std::string("IK goal ") + goalName(goal) + " is out of reach; the limb stretches towards it");
    }
    // Comes after the limb is solved, since turning the upper and lower bones also turns the hand
    // or foot. A weight of 0.5 stops halfway between that rotation and the goal.
    if (g.rotationWeight > 0.0f) end->setRotation(Quat::Slerp(end->rotation(), g.rotation, g.rotationWeight));
}

}  // namespace cc

/*
 * Moves six IK targets between a rest pose and random stunt poses, and feeds them to the avatar.
 * onUpdate() decides when a stunt starts, from the space key or from time in the air.
 * onFixedUpdate() runs the hold time and the glide, sharing StuntActive, isLerping and
 * percentageComplete with it. onAnimatorIK() then passes the targets' world poses to the animator.
 * In each table entry 0 is the rest pose and the stunts begin at 1.
 */
#include "game/driver/RaziVoduIK.h"

#include <algorithm>

#include "game/level/RaceCar.h"
#include "platform/core/Random.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::game {

namespace {
// Member pointers pair each target object with its table, so one loop can serve all six on any
// instance.
struct Target {
    Ref<SceneObject> RaziVoduIK::*object;
    std::vector<Vector3> RaziVoduIK::*table;
};
// The six targets and their pose tables, walked alike everywhere.
constexpr Target kTargets[] = {
    {&RaziVoduIK::bodyObj, &RaziVoduIK::StuntBodyPosition},
    {&RaziVoduIK::leftFootObj, &RaziVoduIK::StuntLeftFootPosition},
    {&RaziVoduIK::rightFootObj, &RaziVoduIK::StuntRigthFootPosition},
    {&RaziVoduIK::leftHandObj, &RaziVoduIK::StuntLeftHandPosition},
    {&RaziVoduIK::rightHandObj, &RaziVoduIK::StuntRigthHandPosition},
    {&RaziVoduIK::lookAtObj, &RaziVoduIK::StuntLookAttPosition},
};
}  // namespace

void RaziVoduIK::onStart() {
    for (const Target& t : kTargets) {
        auto& table = this->*t.table;
        const Ref<SceneObject>& o = this->*t.object;
        // Guarantees that entry 0 exists before it is overwritten here or read in the glide.
        if (table.empty()) table.emplace_back(0.0f);
        if (o) table[0] = o->transform().localPosition();
    }
    if (BodyRotation.empty()) BodyRotation.emplace_back(1, 0, 0, 0);
    if (bodyObj) BodyRotation[0] = bodyObj->transform().localRotation();
    if (avatar) avatar->ikReceivers.push_back(Ref<Component>(this));
}

int RaziVoduIK::stuntCount() const {
    // Every table must hold the pose, or a stunt would read past one of them.
    size_t n = SIZE_MAX;
    for (const Target& t : kTargets) n = std::min(n, (this->*t.table).size());
    // The shortest table decides, less the rest pose: five tables of 5 entries and one of 3 give 2
    // stunts.
    return n == SIZE_MAX || n < 1 ? 0 : static_cast<int>(n) - 1;
}

void RaziVoduIK::StartStunt() {
    const int count = stuntCount();
    if (count < 1) return;
    // The upper bound is exclusive, so with 2 stunts this picks 1 or 2 and never the rest pose.
    CurrentStunt = Random::Range(1, count + 1);
    if (isLerping) return;
    StuntActive = true;
    isLerping = true;
    stuntTime = StuntAtiveTime;
}

void RaziVoduIK::ExitStunt() {
    endStunt();
}

void RaziVoduIK::endStunt() {
    // Over while still gliding in (a tap of the key), the way back goes on from the glide's
    // count: the targets pop out near the pose and glide home from there.
    StuntActive = false;
    isLerping = true;
}

void RaziVoduIK::onUpdate() {
    if (Input::getKey(KeyCode::Space) && !isLerping) StartStunt();
    if (!carcontrol) return;
    // Time since the car last touched the ground; a single grounded frame sets it back to 0.
    airborne_ = carcontrol->grounded ? 0.0f : airborne_ + Time::deltaTime();
    if (airborne_ >= airPoseDelay && !StuntActive && !isLerping) StartStunt();
    // The pose holds while the car flies.
    if (airborne_ > 0.0f && StuntActive) stuntTime = std::max(stuntTime, StuntAtiveTime);
}

void RaziVoduIK::onFixedUpdate() {
    const float dt = Time::deltaTime();
    if (StuntActive) {
        // The hold drains at double speed, so a StuntAtiveTime of 1 lasts half a second after the
        // last top-up.
        stuntTime -= dt * 2.0f;
        if (stuntTime <= 0.0f) endStunt();
    }
    // A full glide takes half a second: with a 0.02 s step it gains 0.04 and needs 25 steps. The
    // cap at 1 makes the last step land exactly on the goal.
    if (isLerping) percentageComplete = std::min(1.0f, percentageComplete + dt * 2.0f);
    // How far the figure is into the stunt pose. The body and feet turn in step with the
    // targets' glide: turned at once, the upright body of a stunt's way back could not reach
    // hands still stretched far ahead.
    const float into = isLerping ? (StuntActive ? percentageComplete : 1.0f - percentageComplete) : (StuntActive ? 1.0f : 0.0f);
    const Quaternion stuntTurn = Quat::Euler(90, 0, 0);
    // Stunts 1 and 2 tilt the feet by up to 90 degrees, but only stunt 1 tilts the body; halfway
    // in, the turn is 45 degrees.
    const Quaternion feet = Quat::Slerp(Quat::identity(), stuntTurn, CurrentStunt <= 2 ? into : 0.0f);
    if (leftFootObj) leftFootObj->transform().setLocalRotation(feet);
    if (rightFootObj) rightFootObj->transform().setLocalRotation(feet);
    if (bodyObj) bodyObj->transform().setLocalRotation(Quat::Slerp(BodyRotation[0], stuntTurn, CurrentStunt == 1 ? into : 0.0f));
    if (!isLerping) return;
    // Keeps the table index valid whatever CurrentStunt holds, including a value below 1.
    const int stunt = std::clamp(CurrentStunt, 1, std::max(1, stuntCount()));
    if (stuntCount() >= 1) {
        for (const Target& t : kTargets) {
            const Ref<SceneObject>& o = this->*t.object;
            const auto& table = this->*t.table;
            if (!o) continue;
            const Vector3& rest = table[0];
            const Vector3& stuntPose = table[static_cast<size_t>(stunt)];
            const Vector3 to = StuntActive ? stuntPose : rest;
            // The glide runs between the two stored poses, not from the target's present position,
            // so the position depends on the percentage alone.
            const Vector3 from = StuntActive ? rest : stuntPose;
            if (o->transform().localPosition() != to)
                o->transform().setLocalPosition(Vec::lerp(from, to, percentageComplete));
        }
    }
    // Clearing the count here lets the next glide start from 0. Until then isLerping blocks new
    // stunts from onUpdate().
    if (percentageComplete >= 1.0f) {
        isLerping = false;
        percentageComplete = 0.0f;
    }
}

void RaziVoduIK::onAnimatorIK(int) {
    if (!avatar) return;
    Animator& a = *avatar;
    const std::pair<AvatarIKGoal, std::pair<float, float>> weights[] = {
        {AvatarIKGoal::LeftFoot, {leftFootWeightPosition, leftFootWeightRotation}},
        {AvatarIKGoal::RightFoot, {rightFootWeightPosition, rightFootWeightRotation}},
        {AvatarIKGoal::LeftHand, {leftHandWeightPosition, leftHandWeightRotation}},
        {AvatarIKGoal::RightHand, {rightHandWeightPosition, rightHandWeightRotation}},
    };
    // Weights are taken from the fields on every pass, so a change to one shows at the next pass.
    for (const auto& [goal, w] : weights) {
        a.setIKPositionWeight(goal, w.first);
        a.setIKRotationWeight(goal, w.second);
    }
    a.setLookAtWeight(lookAtWeight, 0.3f, 0.6f, 1.0f, 0.5f);
    if (bodyObj) {
        // The body follows bodyObj, whose tilt onFixedUpdate() has set, so a stunt turns the whole
        // figure.
        a.setBodyPosition(bodyObj->transform().position());
        a.setBodyRotation(bodyObj->transform().rotation());
        if (Chest && SteeringWheel) {
            const Quaternion q = SteeringWheel->transform().rotation();
            a.setBoneLocalRotation(HumanBodyBones::Chest, Quat::Euler(0, q.y, q.z));
        }
    }
    const std::pair<AvatarIKGoal, const Ref<SceneObject>*> goals[] = {
        {AvatarIKGoal::LeftFoot, &leftFootObj},
        {AvatarIKGoal::RightFoot, &rightFootObj},
        {AvatarIKGoal::LeftHand, &leftHandObj},
        {AvatarIKGoal::RightHand, &rightHandObj},
    };
    for (const auto& [goal, obj] : goals) {
        if (!*obj) continue;
        a.setIKPosition(goal, (*obj)->transform().position());
        a.setIKRotation(goal, (*obj)->transform().rotation());
    }
    if (lookAtObj) a.setLookAtPosition(lookAtObj->transform().position());
}

}  // namespace cc::game

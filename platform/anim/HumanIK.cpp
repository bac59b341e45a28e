/*
 * Maps each IK goal to its three limb bones and turns bones towards world-space targets. Both
 * solvers measure the current world pose, work out the rotation between two directions and apply
 * it through one helper that drops a result that is not finite. They start from the pose the bones
 * hold when called, so an animated pose has to be on the bones first.
 */
#include "platform/anim/HumanIK.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace cc {

Avatar Avatar::standard() {
    Avatar a;
    a.boneNames = {"Hips",         "Spine",        "Chest",     "Neck",         "Head",         "LeftUpperLeg",
                   "LeftLowerLeg", "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot", "LeftUpperArm",
                   "LeftLowerArm", "LeftHand",     "RightUpperArm", "RightLowerArm", "RightHand", "LeftEye",
                   "RightEye"};
    return a;
}

std::array<HumanBodyBones, 3> limbOf(AvatarIKGoal goal) {
    using B = HumanBodyBones;
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot};
        case AvatarIKGoal::RightFoot: return {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
        case AvatarIKGoal::LeftHand: return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
        case AvatarIKGoal::RightHand: return {B::RightUpperArm, B::RightLowerArm, B::RightHand};
    }
    return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
}

const char* goalName(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return "LeftFoot";
        case AvatarIKGoal::RightFoot: return "RightFoot";
        case AvatarIKGoal::LeftHand: return "LeftHand";
        case AvatarIKGoal::RightHand: return "RightHand";
    }
    return "?";
}

namespace {
// Rotates a bone in world space by q (its children follow).
void rotateWorld(Transform& t, const Quaternion& q) {
    // q stands on the left because it is a world-space turn applied after the bone's present
    // rotation.
    Quaternion r = Quat::Normalize(q * t.rotation());
    if (Quat::isFinite(r)) t.setRotation(r);
}
}  // namespace

TwoBoneResult solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vector3& target, float weight,
                           const Vector3& bendHint) {
    TwoBoneResult result;
    weight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
    if (!Vec::isFinite(target) || weight <= 0.0f) return result;
    const Vector3 a = upper.position(), b = lower.position(), c = end.position();
    const float l1 = glm::length(b - a), l2 = glm::length(c - b);
    if (l1 < 1e-5f || l2 < 1e-5f) return result;
    // The weight moves the goal, not the joint angles: with the end at x = 1, the target at x = 3
    // and weight 0.25, the limb is solved for x = 1.5.
    const Vector3 goal = c + (target - c) * weight;
    Vector3 toGoal = goal - a;
    float d = glm::length(toGoal);
    if (d < 1e-5f) return result;
    const Vector3 dir = toGoal / d;
    // The bend plane: where the middle joint sits off the line from the root to the end now.
    Vector3 pole = (b - a) - dir * glm::dot(b - a, dir);
    // A straight limb shows no bend direction, so the hint supplies it; if the hint runs along the
    // limb too, a direction perpendicular to dir is taken instead.
    if (glm::length(pole) < 1e-4f * l1) pole = bendHint - dir * glm::dot(bendHint, dir);
    if (glm::length(pole) < 1e-6f) {
        pole = glm::cross(dir, Vector3(0, 1, 0));
        if (glm::length(pole) < 1e-6f) pole = glm::cross(dir, Vector3(1, 0, 0));
    }
    pole = Vec::normalized(pole);
    const float reach = l1 + l2;
    const float minReach = std::abs(l1 - l2);
    if (d > reach) result.missedBy = d - reach;
    // Keeps the triangle solvable. With two bones of length 1 and a goal 2.5 away, missedBy is 0.5
    // and d drops to just under 2.
    d = std::clamp(d, minReach + 1e-5f, reach - 1e-6f * reach);
    // Law of cosines for the angle at the root. Lengths 1 and 1 with d = 1 give cosA = 0.5, so the
    // upper bone leans 60 degrees off the line to the goal.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const Vector3 joint = a + dir * (l1 * cosA) + pole * (l1 * sinA);
    rotateWorld(upper, Quat::FromToRotation(b - a, joint - a));
    // Turning the upper bone carried the lower joint and the end along, so b and c are out of date
    // and must be read again.
    const Vector3 b2 = lower.position(), c2 = end.position();
    const Vector3 endGoal = a + dir * d;
    rotateWorld(lower, Quat::FromToRotation(c2 - b2, endGoal - b2));
    result.solved = true;
    return result;
}

void turnTowards(Transform& bone, const Vector3& localForward, const Vector3& target, float fraction, float maxDegrees) {
    if (!Vec::isFinite(target) || !std::isfinite(fraction) || fraction <= 0.0f) return;
    const Vector3 fwd = bone.rotation() * localForward;
    const Vector3 want = target - bone.position();
    if (glm::length(want) < 1e-5f || glm::length(fwd) < 1e-5f) return;
    Quaternion full = Quat::FromToRotation(fwd, want);
    float angle = Quat::Angle(Quat::identity(), full);
    if (angle < 1e-3f) return;
    // For an angle of 90, a fraction of 0.5 and a limit of 30, turn is 30 and the slerp goes a
    // third of the way. The early return above keeps this division away from zero.
    const float turn = std::min(angle * Mathf::Clamp01(fraction), std::max(0.0f, maxDegrees));
    rotateWorld(bone, Quat::Slerp(Quat::identity(), full, turn / angle));
}

}  // namespace cc

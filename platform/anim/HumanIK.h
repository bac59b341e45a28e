#pragma once
// The humanoid part of the animation layer: which objects of a figure are its hips, spine,
// limbs and head (found by name), and the solvers the Animator's IK pass uses: a two-bone
// solver for arms and legs and a look-at that turns chest, head and eyes towards a point.
// The solvers work on world poses and write local rotations; they never write a value that is
// not finite.
#include <array>
#include <string>

#include "platform/core/Math.h"

namespace cc {

class Transform;

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftEye,
    RightEye,
    LastBone
};
constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
constexpr int kIKGoalCount = 4;

// Names of the humanoid bones in a figure's hierarchy. The default names are the ones the
// generated rigs use; the eyes (and the neck) are optional.
struct Avatar {
    std::array<std::string, kHumanBoneCount> boneNames;
    static Avatar standard();
    static bool optional(HumanBodyBones b) {
        return b == HumanBodyBones::LeftEye || b == HumanBodyBones::RightEye || b == HumanBodyBones::Neck;
    }
};

// The three bones of a goal's limb, upper to end.
std::array<HumanBodyBones, 3> limbOf(AvatarIKGoal goal);
const char* goalName(AvatarIKGoal goal);

struct TwoBoneResult {
    bool solved = false;  // false: the input was not usable and nothing moved
    float missedBy = 0.0f;  // how far the end stays from the target (0 when it was reachable)
};

// Bends upper and lower so that `end` reaches `target` (blended by `weight` from where it is).
// The limb bends in the plane it is already bent in (`bendHint` when it is straight), so an
// elbow never flips; a target out of reach straightens the limb towards it.
TwoBoneResult solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vector3& target, float weight,
                           const Vector3& bendHint);

// Turns `bone` by `fraction` of the rotation that points its `localForward` at `target`,
// limited to `maxDegrees`.
void turnTowards(Transform& bone, const Vector3& localForward, const Vector3& target, float fraction, float maxDegrees);

}  // namespace cc

#pragma once
// The driver's stunt poses: entry 0 of each pose table is the rest pose of its IK target (taken
// at start); entries 1 onwards are stunt poses set by the scene. A stunt (the space key, or a
// jump: the pose holds while the car is in the air) blends the targets out to a random stunt
// pose and back; the body and feet turn with that glide, so the limbs always reach their
// targets. Its IK pass weights the goals, looks at the look-at target and turns the chest with
// the steering wheel.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class RaceCar;

class RaziVoduIK : public Component, public AnimatorIKReceiver {
public:
    Ref<Animator> avatar;
    Ref<SceneObject> bodyObj, leftFootObj, rightFootObj, leftHandObj, rightHandObj, lookAtObj, Chest, SteeringWheel;
    std::vector<Vector3> StuntBodyPosition, StuntLeftFootPosition, StuntRigthFootPosition, StuntLeftHandPosition,
        StuntRigthHandPosition, StuntLookAttPosition;
    std::vector<Quaternion> BodyRotation;
    float leftFootWeightPosition = 1, leftFootWeightRotation = 1, rightFootWeightPosition = 1,
          rightFootWeightRotation = 1, leftHandWeightPosition = 1, leftHandWeightRotation = 1,
          rightHandWeightPosition = 1, rightHandWeightRotation = 1, lookAtWeight = 1;
    bool StuntActive = false;
    bool isLerping = false;
    int CurrentStunt = 1;
    float percentageComplete = 0.0f;
    float StuntAtiveTime = 0.1f;
    float stuntTime = 0.0f;
    // The car whose jumps bring out a pose (none: only the key does).
    Ref<RaceCar> carcontrol;
    float airPoseDelay = 0.4f;  // seconds in the air before the pose

    // With no stunt pose in the tables (only the rest pose) nothing happens.
    void StartStunt();
    void ExitStunt();
    int stuntCount() const;

    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onAnimatorIK(int layerIndex) override;

private:
    // The stunt is over: the targets glide back to the rest pose.
    void endStunt();
    float airborne_ = 0.0f;
};

}  // namespace cc::game

#pragma once
// The baby in the driver's seat: every IK pass it puts hips, hands, feet and gaze on the car's IK
// points; a hard crash (something straight ahead within a metre at a speed reading above 50)
// throws it out as a limp body ("Autsch!"), takes control of the car away for RestTime seconds,
// and then puts it back in its seat.
//
// Control comes back only when a crash ends, and only while the race runs: never during the
// countdown, the pause, a respawn or the end screen (the level gives control back itself then).
// While the baby is out, the car stays uncontrollable.
#include <cstdint>

#include "game/level/LevelAudio.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

namespace cc {
class Rigidbody;
}

namespace cc::game {

class DaveDevudiCoinManager;
class DaveDevudiLevelControl;
class RaceCar;

struct IKPointsClass {
    Ref<SceneObject> root, rightHand, leftHand, rightFoot, leftFoot, head;
};

class DriverAnimation : public Component, public AnimatorIKReceiver {
public:
    Ref<SceneObject> player;  // the figure
    Ref<Animator> animator;
    IKPointsClass IKPoints;
    bool ikActive = true;
    float RestTime = 5.0f;  // seconds out of the car
    float timer = 0.0f;
    Ref<SceneObject> myCar;
    Ref<RaceCar> CarScript;
    Ref<Rigidbody> carRigidbody;
    Ref<SceneObject> eventPoint;  // crash probe, looking ahead of the bumper
    uint32_t CrashLayer = LayerMask::Everything;
    Ref<LevelAudio> crashSound;
    LevelClip crashClip{"damage", 0.6f};
    Ref<DaveDevudiCoinManager> coinmanager;
    Vector3 myPosition{0.0f};
    Quaternion myRotation{1, 0, 0, 0};
    float speed = 0.0f;  // signed speed reading
    bool crashed = false;
    bool hoverrace = false;
    bool MainScene = false;
    bool grounded = true;
    float steer = 0.0f;
    float groundedTime = 0.0f;
    // How the limp figure leaves the car: the car's velocity plus this much upwards (m/s).
    float throwUp = 3.0f;

    void Reset();
    // true: a limp physical body; false: stiff, carried by the car.
    void DisableRagdoll(bool active);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onAnimatorIK(int layerIndex) override;

    // Whether the race is in its running phase (no level: always).
    bool raceRuns() const;

private:
    bool probeHits() const;
    void crash();
    void backInSeat();
    void limpPose();
    void init();
    Ref<DaveDevudiLevelControl> level_;
    int seenResets_ = 0;
    bool initialised_ = false;
    bool limp_ = false;
    bool figureInCar() const;
};

}  // namespace cc::game

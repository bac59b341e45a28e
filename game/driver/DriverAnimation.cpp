/*
 * Runs the driver figure as a small state machine driven by timer and crashed. While timer is 0
 * the figure is seated and the probe watches for obstacles. A hit calls crash(), which frees the
 * figure and sets timer; onUpdate() counts it down and then seats the figure again. The car's
 * reset counter can cut this short through Reset(). Apart from that, the animator's IK pass pulls
 * the body to the IK points. init() must have stored the seat pose before any of this, so both
 * onStart() and Reset() call it.
 */
#include "game/driver/DriverAnimation.h"

#include <algorithm>

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "game/pickups/DaveDevudiCoinManager.h"
#include "game/stunts/RaziVoduStuntManager.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cc::game {

// Scene builders set the fields after adding the component, so the creation work waits for the
// first start.
void DriverAnimation::onCreate() {}

// Runs once, whichever of onStart() and Reset() comes first. A second run could record a thrown
// figure's pose as the seat and would register the IK receiver twice.
void DriverAnimation::init() {
    if (initialised_) return;
    initialised_ = true;
    myCar = &transform().root().sceneObject();
    if (!hoverrace && myCar) {
        CarScript = myCar->getComponent<RaceCar>();
        carRigidbody = myCar->getComponent<Rigidbody>();
    }
    if (player) {
        myPosition = player->transform().localPosition();
        myRotation = player->transform().localRotation();
        if (!animator) animator = player->getComponent<Animator>();
    }
    if (animator) animator->ikReceivers.push_back(Ref<Component>(this));
    // Sets limp_, so the first onUpdate() with timer at 0 goes through backInSeat() and makes the
    // figure stiff.
    DisableRagdoll(true);
    ikActive = true;
    if (!crashSound) crashSound = sceneObject().addComponent<LevelAudio>();
    // Resets counted before this point are taken as seen, so only later ones trigger Reset().
    if (CarScript) seenResets_ = CarScript->driverResets;
}

void DriverAnimation::onStart() {
    init();
    if (!hoverrace && myCar && !coinmanager) coinmanager = myCar->getComponent<DaveDevudiCoinManager>();
    level_ = SceneObject::findObjectOfType<DaveDevudiLevelControl>();
}

// A kinematic car counts as respawning, so control is not handed back during that time.
bool DriverAnimation::raceRuns() const {
    if (!level_) return true;
    const DaveDevudiLevelControl& l = *level_;
    const bool respawning = CarScript && CarScript->isKinematic;
    return l.GameStartet && !l.GameIsOver && !l.GamePaused && !l.CountdownActive && !respawning;
}

bool DriverAnimation::figureInCar() const {
    return player && player->transform().parent() == &transform();
}

// Bodies and colliders switch together: limp means simulated and colliding, stiff means kinematic
// with colliders off. Going stiff also clears the velocities, so no tumble is left over for the
// next throw.
void DriverAnimation::DisableRagdoll(bool active) {
    limp_ = active;
    if (!player) return;
    for (Rigidbody* b : player->getComponentsInChildren<Rigidbody>(true)) {
        b->setIsKinematic(!active);
        if (!active) {
            b->setVelocity(Vector3(0.0f));
            b->setAngularVelocity(Vector3(0.0f));
        }
    }
    for (Collider* c : player->getComponentsInChildren<Collider>(true)) c->setEnabled(active);
}

// Undoes everything crash() did to the figure: parent, local pose, physics, animator and IK. The
// order of parent first, pose second matters, because the stored pose is relative to the seat.
void DriverAnimation::backInSeat() {
    if (!player) return;
    if (!figureInCar()) player->transform().setParent(&transform(), false);
    player->transform().setLocalPosition(myPosition);
    player->transform().setLocalRotation(myRotation);
    DisableRagdoll(false);
    if (animator) animator->setEnabled(true);
    ikActive = true;
}

void DriverAnimation::Reset() {
    // A reset may arrive before onStart(), and backInSeat() needs the stored pose.
    init();
    backInSeat();
    timer = 0.0f;
    // A reset during a respawn or the countdown leaves control to the level.
    if (CarScript && raceRuns()) CarScript->canControl = true;
    crashed = false;
}

void DriverAnimation::onUpdate() {
    if (MainScene || hoverrace) return;
    // The level resets the driver through the car (respawns, restarts).
    if (CarScript && CarScript->driverResets != seenResets_) {
        seenResets_ = CarScript->driverResets;
        Reset();
    }
    // MoveTowards stops exactly on 0, which the equality test below relies on. With 0.01 s left
    // and a 0.02 s frame the result is 0, not -0.01.
    if (crashed && timer != 0.0f) timer = Mathf::MoveTowards(timer, 0.0f, Time::deltaTime());
    if (timer == 0.0f) {
        const bool wasCrashed = crashed;
        // Stiff and seated (every frame, as the figure is kept in its place).
        if (wasCrashed || limp_ || !figureInCar() || (animator && !animator->enabled())) backInSeat();
        // Only the end of a crash returns control; an ordinary seated frame leaves canControl
        // alone.
        if (wasCrashed && CarScript && raceRuns()) CarScript->canControl = true;
        crashed = false;
    } else if (CarScript) {
        CarScript->canControl = false;  // the level may not hand the car back while the baby is out
    }
    if (CarScript) {
        // The speed reading turns negative in gear 0 or below with the brake fully pressed, so 20
        // becomes -20.
        const bool reverse = CarScript->currentGear <= 0 && CarScript->brakeInput >= 1.0f;
        speed = reverse ? -CarScript->speed : CarScript->speed;
        steer = CarScript->appliedSteer;
        grounded = CarScript->grounded;
    }
    // Tests the car's own unsigned speed, strictly above 50. The crashed check keeps a figure that
    // is already out from being thrown again.
    if (!crashed && CarScript && CarScript->speed > 50.0f && probeHits()) crash();
}

// Casts one unit ahead of the probe and looks through all hits, since the nearest may be the car
// itself with a real obstacle behind it.
bool DriverAnimation::probeHits() const {
    if (!eventPoint) return false;
    PhysicsWorld* world = PhysicsWorld::existing();
    if (!world) return false;
    const Transform& probe = eventPoint->transform();
    for (const RaycastHit& hit : world->raycastAll(probe.position(), probe.forward(), 1.0f, CrashLayer,
                                                   QueryTriggerInteraction::Ignore)) {
        // The car itself, the figure and ground it can drive up (a ramp) are no obstacle.
        Transform* t = hit.transform();
        if (!t || (myCar && t->isChildOf(myCar->transform())) || &t->root() == &myCar->transform()) continue;
        if (player && t->isChildOf(player->transform())) continue;
        // A normal with y above 0.6 belongs to a surface tilted less than about 53 degrees. A 30
        // degree ramp has 0.87 and is passed over; a wall has 0 and counts.
        if (hit.normal.y > 0.6f) continue;
        return true;
    }
    return false;
}

// The throw happens only when the figure sits in the car. The loss of control, the timer and the
// voice follow in either case.
void DriverAnimation::crash() {
    if (figureInCar()) {
        if (crashSound) crashSound->playOneShot(crashClip);
        ikActive = false;
        // Read before the figure is released, so it flies on with the car's motion. A car at (0,
        // 0, 20) with throwUp 3 sends it off at (0, 3, 20).
        const Vector3 carVelocity = CarScript ? CarScript->velocity : Vector3(0.0f);
        player->transform().setPosition(player->transform().position() + Vector3(0, 1, 0));
        player->transform().setParent(nullptr, true);
        // Must come before the velocities are set, because kinematic bodies are not moved by them.
        DisableRagdoll(true);
        for (Rigidbody* b : player->getComponentsInChildren<Rigidbody>(true)) {
            b->setVelocity(carVelocity + Vector3(0, throwUp, 0));
            b->setAngularVelocity(Vector3(5.0f, 1.5f, 2.5f));  // a tumble
        }
        limpPose();
        if (coinmanager) coinmanager->SpawnText("Autsch!", coinmanager->SpecialTarget.get());
    }
    DisableRagdoll(true);
    // Switched off after limpPose() has set the bones, so animation does not write over the pose
    // or the physics.
    if (animator) animator->setEnabled(false);
    if (CarScript) CarScript->canControl = false;
    timer = RestTime;
    if (auto* stunts = SceneObject::findObjectOfType<RaziVoduStuntManager>()) stunts->PlayRandomAngryVoice();
    crashed = true;
}

// Arms and legs flung out while the baby flies.
void DriverAnimation::limpPose() {
    if (!animator) return;
    auto turn = [&](HumanBodyBones b, const Vector3& euler) {
        if (SceneObject* o = animator->getBoneTransform(b)) o->transform().setLocalRotation(Quat::Euler(euler));
    };
    turn(HumanBodyBones::LeftUpperArm, {-20, 0, -75});
    turn(HumanBodyBones::RightUpperArm, {-20, 0, 75});
    turn(HumanBodyBones::LeftLowerArm, {-35, 0, -15});
    turn(HumanBodyBones::RightLowerArm, {-35, 0, 15});
    turn(HumanBodyBones::LeftUpperLeg, {-50, 0, -30});
    turn(HumanBodyBones::RightUpperLeg, {-50, 0, 30});
    turn(HumanBodyBones::LeftLowerLeg, {40, 0, 0});
    turn(HumanBodyBones::RightLowerLeg, {40, 0, 0});
    turn(HumanBodyBones::Head, {-20, 0, 10});
}

// Hips go to the root point first, then the limbs and gaze are set. Targets are world positions,
// read afresh each pass, so they follow the moving car.
void DriverAnimation::onAnimatorIK(int) {
    if (!animator) return;
    Animator& a = *animator;
    if (IKPoints.root) {
        a.setBodyPosition(IKPoints.root->transform().position());
        a.setBodyRotation(IKPoints.root->transform().rotation());
    }
    const std::pair<AvatarIKGoal, const Ref<SceneObject>*> goals[] = {
        {AvatarIKGoal::RightHand, &IKPoints.rightHand},
        {AvatarIKGoal::LeftHand, &IKPoints.leftHand},
        {AvatarIKGoal::RightFoot, &IKPoints.rightFoot},
        {AvatarIKGoal::LeftFoot, &IKPoints.leftFoot},
    };
    // Zero weights release hands and feet from the car's points.
    if (!ikActive) {
        for (const auto& [goal, point] : goals) {
            a.setIKPositionWeight(goal, 0.0f);
            a.setIKRotationWeight(goal, 0.0f);
        }
        return;
    }
    if (IKPoints.head) {
        a.setLookAtWeight(1.0f);
        a.setLookAtPosition(IKPoints.head->transform().position());
    }
    for (const auto& [goal, point] : goals) {
        // A goal without a point is skipped, leaving its weight as it was.
        if (!*point) continue;
        a.setIKPositionWeight(goal, 1.0f);
        a.setIKRotationWeight(goal, 1.0f);
        a.setIKPosition(goal, (*point)->transform().position());
        a.setIKRotation(goal, (*point)->transform().rotation());
    }
}

}  // namespace cc::game

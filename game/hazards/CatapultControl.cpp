/*
 * Fires on DoPump: the animator is sent up and the cars near the launch point are pushed in that
 * same call, without waiting for the arm. The activated flag blocks further calls until
 * onFixedUpdate finds the animator in its up state, clears "Do" and re-arms. launch() keeps a
 * separate time per body, so a re-armed catapult still passes over a car it has just pushed.
 */
#include "game/hazards/CatapultControl.h"

#include <set>

#include "game/hazards/CarContacts.h"
#include "game/hazards/HazardHits.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cc::game {

CatapultControl::CatapultControl() {
    // The layer name belongs in the string because the hash is compared with fullPathHash.
    upStateHash = Animator::stringToHash("Base Layer.up");
    on("DoPump", &CatapultControl::DoPump);
}

void CatapultControl::onStart() {
    if (animator) animator->setBool("Do", false);
}

void CatapultControl::DoPump() {
    if (activated) return;
    if (animator) animator->setBool("Do", true);
    activated = true;
    if (LaunchAudio && LaunchSound) LaunchAudio->playOneShot(LaunchSound);
    launch();
}

void CatapultControl::onFixedUpdate() {
    if (!activated) return;
    // Without an animator there is no up state to wait for, so the next fixed step re-arms.
    if (!animator) {
        activated = false;
        return;
    }
    if (animator->getCurrentAnimatorStateInfo(0).fullPathHash == upStateHash) {
        animator->setBool("Do", false);
        activated = false;
    }
}

void CatapultControl::launch() {
    const Transform& from = launchPoint ? launchPoint->transform() : transform();
    std::set<int64_t> pushed;  // a car of several colliders is pushed once
    for (Collider* c : Physics::overlapSphere(from.position(), launchRadius, LayerMask::Everything, QueryTriggerInteraction::Ignore)) {
        Rigidbody* body = c ? bodyOf(*c) : nullptr;
        if (!body || body->isKinematic() || !rootOf(*c).compareTag("Player")) continue;
        if (!pushed.insert(body->instanceId()).second) continue;
        const float now = Time::time();
        // With relaunchWait 1.5, a car launched at 10.0 s is skipped at 11.4 s and can go again
        // from 11.5 s.
        if (auto it = launchedAt_.find(body->instanceId()); it != launchedAt_.end() && now - it->second < relaunchWait)
            continue;
        launchedAt_[body->instanceId()] = now;
        body->wakeUp();
        body->addForce(from.up() * launchSpeed + from.forward() * forwardSpeed, ForceMode::VelocityChange);
        HazardHits::record(sceneObject());
    }
}

}  // namespace cc::game

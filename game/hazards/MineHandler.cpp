/*
 * Throws a car when it enters the trigger. CarContacts decides whether a collider starts a new
 * touch, so trigger exits must be passed on to it, or the body would count as still inside and not
 * be thrown again.
 */
#include "game/hazards/MineHandler.h"

#include "game/hazards/HazardHits.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cc::game {

void MineHandler::onTriggerEnter(Collider& other) {
    if (!rootOf(other).compareTag(PlayerTag)) return;
    if (!contacts_.enter(other)) return;  // another collider of a car already being thrown
    Rigidbody* body = bodyOf(other);
    // enter() also returns true for a collider without a body, so this check is still needed.
    if (!body) return;
    AffectedRigid = body;
    body->addExplosionForce(ExplosionStrength, transform().position(), Radius, upwardsModifier, ForceMode::VelocityChange);
    if (explosion) instantiate(*explosion, transform().position(), transform().rotation());
    if (ExplosionAudio && ExplosionSound) ExplosionAudio->playOneShot(ExplosionSound);
    HazardHits::record(sceneObject());
    startRoutine(forgetAfter(3.0f));
}

void MineHandler::onTriggerExit(Collider& other) { contacts_.exit(other); }

Routine MineHandler::forgetAfter(float seconds) {
    co_await Seconds{seconds};
    AffectedRigid = nullptr;
}

}  // namespace cc::game

/*
 * Turns what the car touches into points, boosts, effects or a respawn, chosen by the tag of the
 * object. Solid contacts are handled in onCollisionEnter, triggers in enterVolume, and volumes
 * that work once end in used(). Both paths need a running race, except that with DebugApp set
 * boost volumes work without one and everything else is ignored.
 */
#include "game/stunts/StuntCollisionHandler.h"

#include "game/level/DaveDevudiLevelControl.h"
#include "game/pickups/LerpTransform.h"
#include "game/pickups/MainCamera.h"
#include "game/stunts/StuntBoostContol.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc::game {

void StuntCollisionHandler::onStart() {
    if (DebugApp) return;
    // The controller sits on "LevelControl" in some scenes and on "Manager" in the others.
    SceneObject* o = SceneObject::find("LevelControl");
    // Finding the object is not enough: one named "LevelControl" that lacks the component also
    // falls through to "Manager".
    if (!o || !o->getComponent<DaveDevudiLevelControl>()) o = SceneObject::find("Manager");
    if (o) GameControl = o->getComponent<DaveDevudiLevelControl>();
}

// False until GameControl is set, so the handlers can use it unchecked after this test.
bool StuntCollisionHandler::raceRunning() const { return GameControl && GameControl->GameStartet; }

void StuntCollisionHandler::onCollisionEnter(const Collision& c) {
    if (DebugApp || !c.gameObject || !raceRunning()) return;
    // The ball is not used up, so each new collision pays 10 points again.
    if (c.gameObject->compareTag("beachball")) {
        GameControl->SpawnPoints("ball", 10, 0);
        GameControl->Points += 10;
        pointsGiven += 10;
    }
}

void StuntCollisionHandler::onTriggerEnter(Collider& other) { enterVolume(other.sceneObject()); }

// Sets the same three fields as StuntBoostContol::DoBoost, so a second volume restarts the time.
// On a car with useBoostSys set, that component's update ignores them.
void StuntCollisionHandler::boost(int amount) {
    auto* b = getComponent<StuntBoostContol>();
    if (!b) return;
    b->boostamount = amount;
    b->activetime = b->BoostActiveTime;
    b->BoostActive = true;
}

void StuntCollisionHandler::enterVolume(SceneObject& volume) {
    // A car of several colliders reports one volume more than once; a used volume is hidden.
    if (!volume.activeInHierarchy()) return;
    if (DebugApp) {
        if (volume.compareTag("boost")) {
            boost(6);
            used(volume);
        }
        return;
    }
    if (!raceRunning()) return;
    // Water, like the catapult, is not passed to used() and stays in place for the next entry.
    if (volume.compareTag("water")) {
        if (WaterSplash) {
            SceneObject* splash = instantiate(*WaterSplash, transform().position(), WaterSplash->transform().rotation());
            if (splash) aimFollowCamera(*splash);
        }
        startRoutine(respawnAfterSplash());
    } else if (volume.compareTag("catapult")) {
        // The catapult's animator takes the bool "Do"; a volume without one ignores it.
        volume.sendMessage("Do", Value(true));
    } else if (volume.compareTag("boost")) {
        boost(5);
        used(volume);
    } else if (volume.compareTag("silverwheel")) {
        if (CollectEffect) {
            SceneObject* fx = instantiate(*CollectEffect, volume.transform().position(), CollectEffect->transform().rotation());
            auto* lerp = fx->addComponent<LerpTransform>();
            lerp->StartPosition = volume.transform().position();
            lerp->EndTransform = LerpTarget;
            lerp->LerpSpeed = 100.0f;
            lerp->lerp = true;
        }
        // Comes after the effect is placed, because the effect takes its position from the volume.
        used(volume);
        GameControl->SpawnPoints("coin", 50, 0);
        GameControl->Points += 50;
        pointsGiven += 50;
    } else if (volume.compareTag("snowman")) {
        if (SnowDestuctEffect)
            instantiate(*SnowDestuctEffect, volume.transform().position(), volume.transform().rotation());
        used(volume);
    }
}

// Hiding the volume first lets the active check in enterVolume turn away further reports of it,
// even if the object outlives the call to destroy.
void StuntCollisionHandler::used(SceneObject& volume) {
    volume.setActive(false);
    destroy(&volume);
}

Routine StuntCollisionHandler::respawnAfterSplash() {
    co_await Seconds{respawnDelay};
    // Tested again because the controller may have gone during the wait.
    if (GameControl) GameControl->RespawnAtPosition(transform(), 1);
}

}  // namespace cc::game

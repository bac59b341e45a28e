// The level control's respawn: the car is parked in the air for a second, then handed back.
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/engine/Transform.h"

namespace cc::game {

void DaveDevudiLevelControl::ResetCar() {
    if (!currentCar) return;
    currentCar->resetDriver();
    startRoutine(Respawn(currentCar->transform(), RespawnPosition, 0));
}

void DaveDevudiLevelControl::RespawnAtPosition(Transform& car, int type) {
    startRoutine(Respawn(car, RespawnPosition, type));
}

Routine DaveDevudiLevelControl::Respawn(Transform& carTransform, Vector3 position, int type) {
    // The references outlive the wait below, during which the car may be destroyed; carTransform
    // itself must not be used after it.
    Ref<SceneObject> carObject(&carTransform.sceneObject());
    Ref<RaceCar> car(carObject->getComponent<RaceCar>());
    respawning = true;
    ++respawns;
    if (car) {
        car->canControl = false;
        car->speed = 0.0f;
        car->resetDriver();
        car->velocity = Vector3(0.0f);
        car->angularVelocity = Vector3(0.0f);
        // Kinematic keeps physics from pulling the car down while it is parked.
        car->isKinematic = true;
    }
    if (SceneObject* camera = SceneObject::findWithTag("MainCamera"))
        camera->sendMessage("SetCameraTarget", Value(carObject.get()));
    // Type 1 goes to the stored respawn spot. Otherwise the car is lifted 3 units where it is,
    // from (10, 0, 5) to (10, 3, 5), and its rotation is reset.
    if (type == 1) {
        carObject->transform().setPositionAndRotation(RespawnPosition, RespawnRotation);
    } else {
        Vector3 p = carObject->transform().position() + Vector3(0, 3, 0);
        carObject->transform().setPositionAndRotation(p, Quaternion(1, 0, 0, 0));
    }
    co_await Seconds{1.0f};
    respawning = false;
    // position was copied when the routine was started, so the effect shows at that spot even if
    // RespawnPosition has moved on.
    if (RespawnEffect) instantiate(*RespawnEffect, position, RespawnEffect->transform().rotation());
    if (!carObject) co_return;
    if (car) {
        car->isKinematic = false;
        // A race that stopped meanwhile (the pause, the end screen) hands the car back itself.
        car->canControl = phase_ == RacePhase::Racing;
        car->resetDriver();
    }
    airtime = 0.0f;
    carObject->sendMessage("ResetFlips");
}

}  // namespace cc::game

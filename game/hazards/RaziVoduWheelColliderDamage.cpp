/*
 * On each update, passes the wheel's contact force to the CarDamageHandler of the object it stands
 * on, if that object has the right tag.
 */
#include "game/hazards/RaziVoduWheelColliderDamage.h"

#include "game/hazards/CarDamageHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"

namespace cc::game {

void RaziVoduWheelColliderDamage::onStart() {
    if (!wheel) wheel = getComponent<WheelCollider>();
}

void RaziVoduWheelColliderDamage::onUpdate() {
    WheelHit hit;
    if (!wheel || !wheel->getGroundHit(hit) || !hit.collider) {
        doingDamage = false;
        return;
    }
    SceneObject& ground = hit.collider->sceneObject();
    // The cast drops the fraction: a force of 0.9 does nothing, 1.0 counts.
    if (!ground.compareTag(tagtoaffect) || static_cast<int>(hit.force) <= 0) return;
    // Repeats while contact lasts; the wreck's own wait sets the pace.
    if (auto* wreck = ground.getComponent<CarDamageHandler>()) wreck->SetDamage(hit.force);
    doingDamage = true;
}

}  // namespace cc::game

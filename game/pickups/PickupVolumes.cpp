/*
 * Gives objects the colliders and bodies that trigger contacts need. The ensure functions keep
 * parts that exist, while the add functions add without looking.
 */
#include "game/pickups/PickupVolumes.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace cc::game {

void addTriggerBox(SceneObject& o, const Vector3& size) {
    auto* box = o.addComponent<BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
}

void ensureTriggerBox(SceneObject& o, const Vector3& size, const Vector3& center) {
    // A solid collider counts too, and it is not turned into a trigger.
    if (o.getComponent<Collider>()) return;
    addTriggerBox(o, size);
    o.getComponent<BoxCollider>()->setCenter(center);
}

void ensureCarBody(SceneObject& car, const Vector3& boxSize) {
    if (!car.getComponent<Rigidbody>()) {
        auto* body = car.addComponent<Rigidbody>();
        body->setMass(1000.0f);
        body->setIsKinematic(true);
    }
    if (!car.getComponent<Collider>()) car.addComponent<BoxCollider>()->setSize(boxSize);
}

void addBallBody(SceneObject& o, float radius, const Vector3& at) {
    RaycastHit hit;
    // The ray starts 30 above the point and is 60 long, so it finds ground up to 30 below it.
    const bool ground = Physics::raycast(at + Vector3(0, 30, 0), Vector3(0, -1, 0), hit, 60.0f);
    // A ball of radius 0.5 gets its centre 0.55 above the hit, so it starts just clear of the
    // ground.
    o.transform().setPosition((ground ? hit.point : at) + Vector3(0, radius + 0.05f, 0));
    o.addComponent<SphereCollider>()->setRadius(radius);
    auto* body = o.addComponent<Rigidbody>();
    body->setMass(0.5f);
    body->setDrag(0.4f);
    body->setUseGravity(ground);
}

}  // namespace cc::game

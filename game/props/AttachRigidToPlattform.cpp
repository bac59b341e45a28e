/*
 * Trigger contacts choose the platform, and each physics step then turns the car's body about it.
 */
#include "game/props/AttachRigidToPlattform.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"

namespace cc::game {

void AttachRigidToPlattform::onTriggerEnter(Collider& other) {
    if (other.sceneObject().tag() == stickcollidertag) stickobject = other.attachedRigidbody();
}

void AttachRigidToPlattform::onTriggerExit(Collider& other) {
    if (other.sceneObject().tag() == stickcollidertag) stickobject = nullptr;
}

void AttachRigidToPlattform::onFixedUpdate() {
    Rigidbody* platform = stickobject.get();
    Rigidbody* body = RB.get();
    if (!platform || !body) return;
    if (const CarController* car = control.get()) {
        // One wheel that is missing or off the ground is enough to skip the step.
        for (WheelCollider* w : car->wheels())
            if (!w || !w->isGrounded()) return;
    }
    const Vector3 centre = platform->position();
    const Vector3 offset = body->position() - centre;
    // Height is left out: an offset of (3, 2, 4) gives 5, so 5 degrees this step.
    radius = glm::length(Vector3(offset.x, 0.0f, offset.z));
    const Quaternion turn = Quat::AngleAxis(Mathf::Clamp(radius, 1.0f, 10.0f), Vector3(0, 1, 0));
    // Position and rotation take the same turn, so the car keeps its heading relative to the
    // platform.
    body->movePosition(centre + turn * offset);
    body->moveRotation(turn * body->rotation());
}

}  // namespace cc::game

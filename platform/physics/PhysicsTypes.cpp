/*
 * Derives a hit's body and transform from its collider at each call, storing neither.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cc {

// Null can mean no collider, a dead one, or one without a body.
Rigidbody* RaycastHit::rigidbody() const { return collider && collider->isAlive() ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider && collider->isAlive() ? &collider->transform() : nullptr; }

}  // namespace cc

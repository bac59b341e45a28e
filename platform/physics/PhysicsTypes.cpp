#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cc {

bool Bounds::contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Rigidbody* RaycastHit::rigidbody() const { return collider && collider->isAlive() ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider && collider->isAlive() ? &collider->transform() : nullptr; }

}  // namespace cc

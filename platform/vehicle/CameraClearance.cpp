#include "platform/vehicle/CameraClearance.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cc {

Vector3 CameraClearance::place(const Vector3& focus, const Vector3& wanted, const Rigidbody* followed) const {
    if (!Vec::isFinite(focus) || !Vec::isFinite(wanted)) return wanted;
    Vector3 p = wanted;
    if (std::isfinite(waterLevel)) p.y = std::max(p.y, waterLevel + aboveWater);
    const Vector3 along = p - focus;
    const float length = glm::length(along);
    if (length < 1e-4f) return p;
    const Vector3 dir = along / length;
    // The ray reaches a lens radius past the place, so a surface just behind the camera counts too.
    for (const RaycastHit& hit : Physics::raycastAll(focus, dir, length + radius, layerMask, QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || (followed && hit.collider->attachedRigidbody() == followed)) continue;
        const float reach = std::max(hit.distance - radius, 0.0f);
        if (reach >= length) break;
        Vector3 q = focus + dir * reach;
        // Pulled in, the camera still keeps above the sea.
        if (std::isfinite(waterLevel)) q.y = std::max(q.y, waterLevel + aboveWater);
        return q;
    }
    return p;
}

}  // namespace cc

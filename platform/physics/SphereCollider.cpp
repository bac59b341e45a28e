/*
 * Keeps a sphere's centre and radius finite, leaving the old value on rejected input, and builds
 * the scaled Bullet sphere from them.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

void SphereCollider::setCenter(const Vector3& c) {
    if (!Vec::isFinite(c)) {
        Log::warning("SphereCollider '" + sceneObject().name() + "': rejected non-finite centre");
        return;
    }
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    if (!(r >= 0.0f) || !std::isfinite(r)) {
        Log::warning("SphereCollider '" + sceneObject().name() + "': rejected negative or non-finite radius");
        return;
    }
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vector3& scale, Vector3& offset,
                                                             ColliderState&) const {
    Vector3 a = glm::abs(scale);
    // The signed scale is used here, so a mirrored object mirrors its centre too.
    offset = center_ * scale;
    // Scale (1, -3, 2) with radius 0.5 gives 1.5.
    float r = radius_ * std::max({a.x, a.y, a.z});
    // Zero radius or scale is accepted, so the floor keeps the sphere from vanishing.
    return std::make_unique<btSphereShape>(std::max(r, 0.001f));
}

}  // namespace cc

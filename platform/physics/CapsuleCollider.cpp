/*
 * Holds a capsule's settings and builds the matching Bullet shape from them. The setters reject
 * bad values with a warning and keep the old ones, while limits that depend on scale or on radius
 * and height together are applied in buildShape().
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

void CapsuleCollider::setCenter(const Vector3& c) {
    if (!Vec::isFinite(c)) {
        Log::warning("CapsuleCollider '" + sceneObject().name() + "': rejected non-finite centre");
        return;
    }
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    // Written as a negated >= so that NaN, which fails every comparison, is rejected too;
    // isfinite() then catches infinity.
    if (!(r >= 0.0f) || !std::isfinite(r)) {
        Log::warning("CapsuleCollider '" + sceneObject().name() + "': rejected negative or non-finite radius");
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!(h >= 0.0f) || !std::isfinite(h)) {
        Log::warning("CapsuleCollider '" + sceneObject().name() + "': rejected negative or non-finite height");
        return;
    }
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::warning("CapsuleCollider '" + sceneObject().name() + "': direction must be 0, 1 or 2");
        return;
    }
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vector3& scale, Vector3& offset,
                                                              ColliderState&) const {
    Vector3 a = glm::abs(scale);
    offset = center_ * scale;
    float along = a[direction_];
    // A capsule's cross-section stays round, so under uneven scale the larger of the two other
    // axes sets the radius.
    float across = std::max(a[(direction_ + 1) % 3], a[(direction_ + 2) % 3]);
    float r = std::max(radius_ * across, 0.001f);
    // Bullet wants the height without the end caps: radius 0.5 and height 2 give a cylinder of 1.
    // A height below two radii gives 0, which is a sphere.
    float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace cc

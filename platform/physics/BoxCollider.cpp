/*
 * Turns a centre and full size, each checked before it is stored, into a Bullet box with the world
 * scale already applied; every accepted change goes through shapeChanged() so that the shape is
 * built again.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

void BoxCollider::setCenter(const Vector3& c) {
    if (!Vec::isFinite(c)) {
        Log::warning("BoxCollider '" + sceneObject().name() + "': rejected non-finite centre");
        return;
    }
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(const Vector3& s) {
    if (!Vec::isFinite(s) || s.x < 0 || s.y < 0 || s.z < 0) {
        Log::warning("BoxCollider '" + sceneObject().name() + "': rejected negative or non-finite size");
        return;
    }
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vector3& scale, Vector3& offset, ColliderState&) const {
    Vector3 half = glm::abs(size_ * scale) * 0.5f;
    offset = center_ * scale;
    // Bullet takes half extents, so size 1 at scale 2 gives 1.0. A flat axis (size 0) is raised to
    // 0.005, and the margin below then becomes 0.0025.
    half = glm::max(half, Vector3(0.005f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // A margin larger than a thin box would round it off.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}

}  // namespace cc

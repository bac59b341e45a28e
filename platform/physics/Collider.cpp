/*
 * Links a collider's settings to its entry in the physics world. Enabling adds it, disabling or
 * destroying removes it, and a changed setting marks the ColliderState dirty and, once registered,
 * the world's topology as well. Bounds are read back from the Bullet shape, while ray tests go
 * through the world's own query. Removal asks PhysicsWorld::existing() and is skipped when there
 * is no world.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->self = this; }

Collider::Collider(const Collider& o)
    : Component(o), isTrigger_(o.isTrigger_), material_(o.material_), state_(std::make_unique<ColliderState>()) {
    // The copy gets a state of its own that points back to it; sharing the source's would tie both
    // colliders to one world entry.
    state_->self = this;
}

Collider::~Collider() {
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeCollider(this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> m) {
    material_ = std::move(m);
    materialChanged();
}

void Collider::materialChanged() { shapeChanged(); }

float Collider::friction() const { return material_ ? material_->dynamicFriction : 0.6f; }
float Collider::bounciness() const { return material_ ? material_->bounciness : 0.0f; }

void Collider::shapeChanged() {
    // Set even outside the world, so the flag is already there when the collider is added later.
    state_->dirty = true;
    if (!state_->registered) return;
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->markTopologyDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_->home) return state_->home->self;
    return state_->registered ? PhysicsWorld::bodyFor(this) : nullptr;
}

Bounds Collider::bounds() const {
    Bounds b;
    b.center = transform().position();
    PhysicsWorld* w = PhysicsWorld::existing();
    if (!w || !state_->registered) return b;
    // During a step the transforms are left alone and the box reflects the poses Bullet holds at
    // that moment.
    if (!w->impl().stepping) w->syncTransforms();
    btVector3 mn, mx;
    const ColliderState& s = *state_;
    if (s.object && s.shape) {
        s.shape->getAabb(s.object->getWorldTransform(), mn, mx);
    } else if (s.home && s.home->body && s.shape) {
        const auto& ch = s.home->children;
        // A collider on a body has no object of its own. Its index in the body's children is used
        // as the child index in the compound, so both lists must keep the same order.
        auto it = std::find(ch.begin(), ch.end(), this);
        if (it == ch.end()) return b;
        int i = static_cast<int>(it - ch.begin());
        btTransform t = s.home->body->getWorldTransform() * s.home->compound->getChildTransform(i);
        s.shape->getAabb(t, mn, mx);
    } else {
        return b;
    }
    b.center = fromBt((mn + mx) * 0.5f);
    b.extents = fromBt((mx - mn) * 0.5f);
    return b;
}

Vector3 Collider::closestPointOnBounds(const Vector3& p) const {
    Bounds b = bounds();
    return glm::clamp(p, b.min(), b.max());
}

bool Collider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!Vec::isFinite(ray.origin) || !Vec::isFinite(ray.direction) || Vec::sqrMagnitude(ray.direction) < 1e-12f) {
        Log::warning("Collider '" + sceneObject().name() + "': rejected a non-finite ray");
        return false;
    }
    // Zero, negative, infinite or NaN distances all mean a reach of 100000 units.
    float len = (maxDistance > 0.0f && std::isfinite(maxDistance)) ? maxDistance : 100000.0f;
    // The ray is cast through the whole world, with all layers and triggers included, and hits on
    // other colliders are skipped; something standing in front therefore does not hide this one.
    std::vector<RaycastHit> hits =
        PhysicsWorld::current().raycastAll(ray.origin, ray.direction, len, LayerMask::Everything, QueryTriggerInteraction::Collide);
    for (const RaycastHit& h : hits)
        if (h.collider == this) {
            hit = h;
            return true;
        }
    return false;
}

void Collider::onEnable() { PhysicsWorld::current().addCollider(this); }
void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeCollider(this);
}
void Collider::onDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeCollider(this);
}

}  // namespace cc

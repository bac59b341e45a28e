#pragma once
// Base of every collision shape. A collider belongs to the nearest enabled Rigidbody on its
// object or an ancestor (the body moves it); without one it is static. Triggers report
// overlaps instead of colliding. Colliders join the world when enabled and leave it when
// disabled or destroyed; a change of shape or settings is picked up before the next step or query.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;

namespace cc {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);  // copies the settings, never the world entry
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // The surface; null means the default (friction 0.6, no bounce).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<PhysicMaterial> m);
    // Call after changing the fields of the shared material in place.
    void materialChanged();
    float friction() const;
    float bounciness() const;

    // The body that moves this collider, or null when it is static (or not in the world).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (synced first).
    Bounds bounds() const;
    // Closest point on this collider's surface hit by a ray, within maxDistance.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Closest point of the collider to `point` (the point itself when inside; bounds-based).
    Vector3 closestPointOnBounds(const Vector3& point) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    ColliderState* state() const { return state_.get(); }  // physics internals only
    // Shape changed (size, centre, mesh): rebuilt before the next step or query.
    void shapeChanged();
    // The shape at the given world scale with its centre offset (physics internals only).
    // Null when the settings describe no valid shape.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, Vector3& offset,
                                                         ColliderState& state) const = 0;

private:
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace cc

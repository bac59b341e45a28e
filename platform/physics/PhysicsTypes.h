#pragma once
// Value types shared by bodies, colliders, queries and contact callbacks.
#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Math.h"
#include "platform/engine/Layers.h"

namespace cc {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// How a force call changes the body: Force and Acceleration act over the step (Acceleration
// ignores mass); Impulse and VelocityChange act at once (VelocityChange ignores mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query sees trigger volumes. UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Layers a query sees when the caller gives no mask: everything but "Ignore Raycast".
constexpr uint32_t kDefaultRaycastLayers = LayerMask::allBut({LayerMask::IgnoreRaycast});

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;  // valid until the end of the frame
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // points from the other collider towards this one
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives: everything is seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, or null for a static collider
    SceneObject* gameObject = nullptr;  // the body's object, or the collider's when static
    Transform* transform = nullptr;     // gameObject's transform
    Vector3 relativeVelocity{0.0f};  // other minus this at the contact, before the step
    Vector3 impulse{0.0f};           // total impulse the solver applied to this side
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace cc

#pragma once
// The physics of one engine: one Bullet world, stepped once per fixed step, with the queries
// the game asks (ray casts, sphere casts, sphere overlaps) and the contact callbacks delivered
// after the step. Lives in an engine slot: PhysicsWorld::current().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc {

class Collider;
class Rigidbody;
class WheelCollider;
struct WorldImpl;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& current();
    // The running engine's world when physics has been used, else null.
    static PhysicsWorld* existing();

    Vector3 gravity() const;
    void setGravity(const Vector3& g);
    // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default: yes).
    bool queriesHitTriggers = true;
    // Layers that never collide with each other (queries are not affected).
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // Closest hit along the ray within maxDistance (a non-positive or infinite distance means
    // unlimited). Colliders the ray starts inside are not hit.
    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = -1.0f,
                 uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = -1.0f,
                 uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = -1.0f,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the direction; the first collider it touches.
    bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = -1.0f, uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the first collider the swept sphere touches (as sphereCast finds it) is one
    // `wanted` accepts; then `hit` is that hit. Cheaper than sphereCast when few colliders are
    // wanted: the sweep meets those first and looks at the rest only up to the nearest of them.
    bool sphereCastFirstIs(const Vector3& origin, float radius, const Vector3& direction,
                           const std::function<bool(const Collider&)>& wanted, RaycastHit& hit,
                           float maxDistance = -1.0f, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere.
    std::vector<Collider*> overlapSphere(const Vector3& center, float radius,
                                         uint32_t layerMask = LayerMaskAll,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static constexpr uint32_t LayerMaskAll = LayerMask::Everything;
    // Contacts kept in the world's own pool before further ones come from the heap.
    static constexpr int kContactPoolSize = 256;

    // Brings colliders and bodies moved by code into the world (queries and steps do it first).
    void syncTransforms();
    // Solver sub-steps per fixed step (default 2: cars keep a stiff suspension stable).
    void setSubsteps(int n);
    // Steps made since the world was created.
    int64_t stepCount() const;
    int bodyCount() const;
    int colliderCount() const;

    // EngineSystem
    void onPhysicsStep(float dt) override;
    void onAfterPhysicsStep() override;

    // Used by the components of this package.
    void addBody(Rigidbody* body);
    void removeBody(Rigidbody* body);
    void addCollider(Collider* collider);
    void removeCollider(Collider* collider);
    void addWheel(WheelCollider* wheel);
    void removeWheel(WheelCollider* wheel);
    // Membership changed (a body or collider enabled, disabled or reshaped).
    void markTopologyDirty();
    WorldImpl& impl() { return *impl_; }
    // The enabled body that carries a collider (the nearest on its object or an ancestor).
    static Rigidbody* bodyFor(const Collider* c);
    // Stand-alone Bullet objects of static colliders and of triggers carried by bodies.
    void buildStandalone(Collider* c);
    void placeStandalone(Collider* c);
    void detachCollider(Collider* c);

private:
    void rehome();
    Engine* engine_ = nullptr;
    std::unique_ptr<WorldImpl> impl_;
};

// Short forms of the world's queries for game code.
namespace Physics {
inline PhysicsWorld& world() { return PhysicsWorld::current(); }
Vector3 gravity();
void setGravity(const Vector3& g);
bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = -1.0f,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = -1.0f,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = -1.0f,
                                   uint32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = -1.0f, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> overlapSphere(const Vector3& center, float radius, uint32_t layerMask = LayerMask::Everything,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
}  // namespace Physics

}  // namespace cc

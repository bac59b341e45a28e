#pragma once
// Bullet-side state of the world, bodies and colliders. Included only by the .cpp files of
// platform/physics: nothing outside this folder sees Bullet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc {

class Collider;
class Transform;
class Rigidbody;
class WheelCollider;
struct BodyState;

inline btVector3 toBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 fromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion fromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// What a Bullet object stands for: a stand-alone collider, or a body whose compound children
// are its colliders (in `children` order).
struct ObjectTag {
    Collider* collider = nullptr;
    BodyState* body = nullptr;
};

struct ColliderState {
    Collider* self = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;    // owned data of a triangle-mesh shape
    std::unique_ptr<btCollisionShape> inner;  // the unscaled mesh shape a scaled one wraps
    std::unique_ptr<btTriangleInfoMap> edges;  // a smooth mesh's inner edges (see MeshCollider)
    std::unique_ptr<btCollisionObject> object;  // stand-alone: static colliders, body triggers
    ObjectTag tag;
    BodyState* home = nullptr;  // the body whose compound (or trigger list) holds it
    bool registered = false;    // in the world's collider list (enabled and active)
    bool inWorld = false;       // `object` added to the Bullet world
    uint64_t stamp = 0;
    Vector3 builtScale{1.0f};
    Vector3 offset{0.0f};  // shape centre in the collider's scaled local space
    bool dirty = true;     // settings changed: rebuild the shape
    // Pose relative to the home body's object (position, rotation), scale of the shape.
    Vector3 relPos{0.0f};
    Quaternion relRot{1, 0, 0, 0};
};

struct BodyState {
    Rigidbody* self = nullptr;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // stands in while the body has no colliders
    ObjectTag tag;
    std::vector<Collider*> children;  // compound children, in index order
    std::vector<Collider*> triggers;  // trigger colliders carried by the body
    bool registered = false;
    bool inWorld = false;
    bool rebuild = true;
    uint64_t stamp = 0;
    Vector3 com{0.0f};  // local, relative to the object's origin, unscaled
    Vector3 force{0.0f}, torque{0.0f};  // accumulated until the next step
    Vector3 preVelocity{0.0f};
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1, 0, 0, 0};
    btTransform kinematicTarget = btTransform::getIdentity();
    btTransform kinematicStart = btTransform::getIdentity();
    btTransform kinematicEnd = btTransform::getIdentity();
    int groundedWheels = 0;
    int drivenWheels = 0;  // grounded wheels with motor torque this sub-step
};

struct PairKey {
    int64_t a, b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    int64_t lastStep = 0;
};

class PhysicsWorld;

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<WheelCollider*> wheels;
    bool topologyDirty = true;
    uint64_t syncedStamp = ~0ull;  // newest transform change the world has taken in
    uint32_t layerMatrix[32];  // bit j of row i: layers i and j collide
    std::map<PairKey, PairState> pairs;
    int64_t steps = 0;
    int substeps = 2;
    float substepDt = 0.01f;
    bool stepping = false;
};

// The running engine's world, or null when physics was never used.
PhysicsWorld* existingWorld();
// Closest non-trigger hit along a segment, skipping one collision object (the wheel's body).
bool castWheelRay(WorldImpl& w, const btVector3& from, const btVector3& to, const btCollisionObject* skip,
                  RaycastHit& hit);
// The nearest registered body on the object of `from` or an ancestor.
Rigidbody* registeredBodyAbove(const Transform& from);
// The collider behind a Bullet object (child index for compound bodies).
Collider* colliderOf(const btCollisionObject* obj, int childIndex);
bool finiteBt(const btVector3& v);

}  // namespace cc

#include "platform/physics/PhysicsWorld.h"

// Inner design. The world keeps three registration lists (colliders, bodies, wheels) beside the
// Bullet world, a 32 x 32 layer matrix applied by an overlap filter on top of Bullet's groups,
// and the contact pairs of the last step. A collider lives either in its body's compound shape
// (the nearest enabled body on its object or an ancestor: its "home") or as a stand-alone
// object of its own; adding or removing bodies and colliders only marks the topology dirty.
// syncTransforms() is the one place the game's transforms reach Bullet: it rehomes colliders
// when the topology changed, rebuilds a stand-alone collider whose scale changed, moves the
// others, and lets each body take its transform. It runs before every step and every query,
// and skips its walk while nothing moved (the newest transform change stamp is cached). A step
// runs in substeps: wheels probe the ground with rays, count grounded wheels per body, apply
// their forces, then Bullet steps; afterwards onAfterPhysicsStep() turns the manifolds into
// enter / stay / exit events per collider pair and delivers them to the components of the
// collider's object and of its body's object. Queries check their arguments, sync, and filter
// by layer mask and trigger use before the narrow phase.

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/PhysicsInternal.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace cc {

namespace {

constexpr float kUnlimited = 100000.0f;
// Contact points farther apart than this are kept by Bullet for warm starting but not reported.
constexpr float kReportDistance = 0.01f;

int layerOf(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return 0;
    if (tag->collider) return tag->collider->sceneObject().layer();
    if (tag->body) return tag->body->self->sceneObject().layer();
    return 0;
}

// Layer collision matrix on top of Bullet's group filter.
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const WorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (!collides) return false;
        int l0 = layerOf(static_cast<const btCollisionObject*>(p0->m_clientObject)) & 31;
        int l1 = layerOf(static_cast<const btCollisionObject*>(p1->m_clientObject)) & 31;
        return LayerMask::contains(world.layerMatrix[l0], l1);
    }
    const WorldImpl& world;
};

// Surfaces meet with the average of their frictions and the larger bounciness.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar maxRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

const BodyState* bodyOf(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->body) return tag->body;
    return tag->collider ? tag->collider->state()->home : nullptr;
}

// Kinematic bodies (and the triggers bodies carry) also meet static triggers, so a car moved by
// code still enters pickups; Bullet alone pairs a static object only with dynamic ones.
struct TriggerAwareDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (bodyOf(a) && bodyOf(a) == bodyOf(b)) return false;  // a body's trigger and the body itself
        if (btCollisionDispatcher::needsCollision(a, b)) return true;
        bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        bool kinematic = a->isKinematicObject() || b->isKinematicObject();
        return trigger && kinematic && a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

bool inFilter(const Collider* c, uint32_t mask, bool hitTriggers) {
    if (!c || !c->isAlive()) return false;
    if (!LayerMask::contains(mask, c->sceneObject().layer())) return false;
    return hitTriggers || !c->isTrigger();
}

// A stand-alone collider the filter rejects is dropped before Bullet's narrow phase tests it
// (its result would be thrown away); a body's compound is tested, its children differ.
bool rejectedUpFront(const btBroadphaseProxy* proxy, uint32_t mask, bool hitTriggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
    return tag && tag->collider && !inFilter(tag->collider, mask, hitTriggers);
}

float rayLength(float maxDistance) {
    return (maxDistance > 0.0f && std::isfinite(maxDistance)) ? std::min(maxDistance, kUnlimited) : kUnlimited;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    uint32_t mask = LayerMask::Everything;
    bool hitTriggers = true;
    bool all = false;
    const btCollisionObject* skip = nullptr;
    float length = 0.0f;
    RaycastHit best;
    std::vector<RaycastHit> hits;

    RayCollector() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject) != skip &&
               !rejectedUpFront(proxy, mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        if (o == skip || r.m_hitFraction <= btScalar(1e-6)) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(o, child);
        if (!inFilter(c, mask, hitTriggers)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.distance = static_cast<float>(r.m_hitFraction) * length;
        h.point = fromBt(from.lerp(to, r.m_hitFraction));
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = fromBt(n.fuzzyZero() ? n : n.normalized());
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        best = h;
        return r.m_hitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask = LayerMask::Everything;
    bool hitTriggers = true;
    float length = 0.0f;
    float startDistance = 0.0f;  // hits nearer than this count as started in
    const std::function<bool(const Collider&)>* only = nullptr;  // when set, the colliders looked for
    const std::vector<Collider*>* startedIn = nullptr;             // colliders the sphere starts in
    bool found = false;
    RaycastHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (rejectedUpFront(proxy, mask, hitTriggers)) return false;
        if (!only) return true;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return true;
        if (tag->collider) return (*only)(*tag->collider);
        if (tag->body)  // a body's compound: worth testing when one of its colliders is looked for
            for (const Collider* c : tag->body->children)
                if ((*only)(*c)) return true;
        return !tag->body;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Colliders the sphere starts in are not hits.
        if (static_cast<float>(r.m_hitFraction) * length <= startDistance) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(r.m_hitCollisionObject, child);
        if (!inFilter(c, mask, hitTriggers)) return m_closestHitFraction;
        if (only && !(*only)(*c)) return m_closestHitFraction;
        if (startedIn && std::find(startedIn->begin(), startedIn->end(), c) != startedIn->end()) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found = true;
        best.collider = c;
        best.distance = static_cast<float>(r.m_hitFraction) * length;
        best.point = fromBt(r.m_hitPointLocal);
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.normal = fromBt(n.fuzzyZero() ? n : n.normalized());
        return r.m_hitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = LayerMask::Everything;
    bool hitTriggers = true;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !rejectedUpFront(proxy, mask, hitTriggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = colliderOf(other, firstIsProbe ? index1 : index0);
        if (inFilter(c, mask, hitTriggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

}  // namespace

bool finiteBt(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

Collider* colliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->body) {
        const auto& ch = tag->body->children;
        if (childIndex >= 0 && childIndex < static_cast<int>(ch.size())) return ch[static_cast<size_t>(childIndex)];
        if (ch.size() == 1) return ch.front();
    }
    return nullptr;
}

namespace {

// The face of a box a segment enters, worked out directly: the wheels' rays meet road slabs
// all the time, and Bullet's general convex cast is costly for that. Starts near the box and
// entries near its rounded edges are left to Bullet.
enum class BoxRay { Hit, Miss, Unsure };

BoxRay rayIntoBox(const btCollisionObject& o, const btVector3& from, const btVector3& to, btScalar& fraction,
                  btVector3& normalWorld) {
    const auto& box = static_cast<const btBoxShape&>(*o.getCollisionShape());
    const btTransform& t = o.getWorldTransform();
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from, b = inv * to;
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btScalar edge = box.getMargin() * btScalar(2) + btScalar(1e-3);
    const btVector3 d = b - a;
    bool near = true;
    for (int k = 0; k < 3; ++k) near = near && std::abs(a[k]) <= half[k] + edge;
    if (near) return BoxRay::Unsure;
    // The entry face is on the axis whose slab the segment enters last.
    btScalar enter = 0;
    int face = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(a[k]) <= half[k]) continue;
        const btScalar side = a[k] > 0 ? half[k] : -half[k];
        if (d[k] == btScalar(0) || (side > 0) == (d[k] > 0)) return BoxRay::Miss;  // parallel to it or leaving
        const btScalar tEnter = (side - a[k]) / d[k];
        if (face < 0 || tEnter > enter) {
            enter = tEnter;
            face = k;
        }
    }
    if (face < 0) return BoxRay::Unsure;
    if (enter > btScalar(1)) return std::abs(d[face]) * (enter - 1) > edge ? BoxRay::Miss : BoxRay::Unsure;
    const btVector3 p = a + d * enter;
    BoxRay result = BoxRay::Hit;
    for (int k = 0; k < 3; ++k) {
        if (k == face) continue;
        if (std::abs(p[k]) > half[k] + edge) return BoxRay::Miss;
        if (std::abs(p[k]) > half[k] - edge) result = BoxRay::Unsure;
    }
    if (result == BoxRay::Hit) {
        btVector3 n(0, 0, 0);
        n[face] = a[face] > 0 ? 1 : -1;
        fraction = enter;
        normalWorld = t.getBasis() * n;
    }
    return result;
}

// Bullet's ray walk, with the boxes' faces answered directly.
struct WheelRayWalk : btBroadphaseRayCallback {
    WheelRayWalk(const btVector3& from, const btVector3& to, RayCollector& cb)
        : from(from), to(to), fromT(btMatrix3x3::getIdentity(), from), toT(btMatrix3x3::getIdentity(), to),
          cb(cb) {
        btVector3 dir = (to - from).normalized();
        m_rayDirectionInverse[0] = dir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[0];
        m_rayDirectionInverse[1] = dir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[1];
        m_rayDirectionInverse[2] = dir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == btScalar(0)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        btScalar fraction = 1;
        btVector3 normal;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const BoxRay r = rayIntoBox(*o, from, to, fraction, normal);
            if (r == BoxRay::Miss) return true;
            if (r == BoxRay::Hit) {
                if (fraction < cb.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult result(o, nullptr, normal, fraction);
                    cb.addSingleResult(result, true);
                }
                return true;
            }
        }
        btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), cb);
        return true;
    }
    btVector3 from, to;
    btTransform fromT, toT;
    RayCollector& cb;
};

}  // namespace

bool castWheelRay(WorldImpl& w, const btVector3& from, const btVector3& to, const btCollisionObject* skip,
                  RaycastHit& hit) {
    RayCollector cb;
    cb.from = from;
    cb.to = to;
    cb.mask = kDefaultRaycastLayers;
    cb.hitTriggers = false;
    cb.skip = skip;
    cb.length = static_cast<float>((to - from).length());
    WheelRayWalk walk(from, to, cb);
    w.world->getBroadphase()->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

namespace {
// Called for each new contact with a smooth mesh (its object asks for it): a contact at an inner
// edge of the mesh gets the normal of the surface there instead of the edge's.
bool smoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b,
                       int partB, int indexB) {
    if (b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
    return true;
}
}  // namespace

WorldImpl::WorldImpl() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, written
    // through when made (4 MB resident in every scene). A race uses a few dozen; past the pool
    // Bullet takes each one from the heap, so the smaller pools only change where they live.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::kContactPoolSize;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<TriggerAwareDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders refresh their boxes when moved (syncTransforms), not every step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->getSolverInfo().m_numIterations = 12;
    for (uint32_t& row : layerMatrix) row = LayerMask::Everything;
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &maxRestitution;
    gContactAddedCallback = &smoothMeshContact;
}

WorldImpl::~WorldImpl() = default;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {
    engine_ = Engine::current();
    if (engine_) engine_->addSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    if (engine_) engine_->removeSystem(this);
    // Whatever is still registered leaves the Bullet world before it goes.
    auto& w = *impl_;
    for (int i = w.world->getNumCollisionObjects() - 1; i >= 0; --i)
        w.world->removeCollisionObject(w.world->getCollisionObjectArray()[i]);
    for (Collider* c : w.colliders) {
        c->state()->registered = false;
        c->state()->inWorld = false;
        c->state()->home = nullptr;
    }
    for (Rigidbody* b : w.bodies) {
        b->state()->registered = false;
        b->state()->inWorld = false;
    }
    for (WheelCollider* wh : w.wheels) wh->forgetWorld();
}

PhysicsWorld& PhysicsWorld::current() { return Slots::current().get<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::existing() {
    Slots& s = Slots::current();
    return s.has<PhysicsWorld>() ? &s.get<PhysicsWorld>() : nullptr;
}
PhysicsWorld* existingWorld() { return PhysicsWorld::existing(); }

Vector3 PhysicsWorld::gravity() const { return fromBt(impl_->world->getGravity()); }
void PhysicsWorld::setGravity(const Vector3& g) {
    if (!Vec::isFinite(g)) {
        Log::warning("Physics: rejected non-finite gravity");
        return;
    }
    impl_->world->setGravity(toBt(g));
    for (Rigidbody* b : impl_->bodies) b->applySettings();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::warning("Physics: layer out of range in ignoreLayerCollision");
        return;
    }
    auto& m = impl_->layerMatrix;
    if (ignore) {
        m[a] = LayerMask::without(m[a], b);
        m[b] = LayerMask::without(m[b], a);
    } else {
        m[a] = LayerMask::with(m[a], b);
        m[b] = LayerMask::with(m[b], a);
    }
}
bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayerMask::contains(impl_->layerMatrix[a], b);
}

void PhysicsWorld::setSubsteps(int n) {
    impl_->substeps = std::clamp(n, 1, 8);
}
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
void PhysicsWorld::markTopologyDirty() { impl_->topologyDirty = true; }

// ---- membership ----

void PhysicsWorld::addBody(Rigidbody* b) {
    BodyState& s = *b->state();
    if (s.registered) return;
    s.registered = true;
    s.rebuild = true;
    impl_->bodies.push_back(b);
    impl_->topologyDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody* b) {
    BodyState& s = *b->state();
    if (!s.registered) return;
    auto& w = *impl_;
    b->releaseBody(w);
    // Its colliders become static or join another body at the next sync.
    for (Collider* c : std::vector<Collider*>(s.children)) detachCollider(c);
    for (Collider* c : std::vector<Collider*>(s.triggers)) detachCollider(c);
    s.children.clear();
    s.triggers.clear();
    s.registered = false;
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), b), w.bodies.end());
    w.topologyDirty = true;
}

void PhysicsWorld::addCollider(Collider* c) {
    ColliderState& s = *c->state();
    if (s.registered) return;
    s.registered = true;
    s.dirty = true;
    impl_->colliders.push_back(c);
    impl_->topologyDirty = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
    ColliderState& s = *c->state();
    if (!s.registered) return;
    detachCollider(c);
    s.registered = false;
    auto& v = impl_->colliders;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

void PhysicsWorld::addWheel(WheelCollider* wheel) {
    auto& v = impl_->wheels;
    if (std::find(v.begin(), v.end(), wheel) == v.end()) v.push_back(wheel);
}
void PhysicsWorld::removeWheel(WheelCollider* wheel) {
    auto& v = impl_->wheels;
    v.erase(std::remove(v.begin(), v.end(), wheel), v.end());
}

void PhysicsWorld::detachCollider(Collider* c) {
    ColliderState& s = *c->state();
    auto& w = *impl_;
    if (s.object && s.inWorld) w.world->removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.object.reset();
    if (BodyState* home = s.home) {
        auto drop = [c](std::vector<Collider*>& v) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
        size_t before = home->children.size();
        drop(home->children);
        drop(home->triggers);
        if (home->children.size() != before && home->self) home->self->requestRebuild();
        s.home = nullptr;
        // The body's compound still points at the shape freed below: rebuilt before any use.
        w.topologyDirty = true;
    }
    s.shape.reset();
    s.inner.reset();
    s.mesh.reset();
    s.edges.reset();
    s.dirty = true;
}

// Registered bodies are the world's few body entries, so they are matched by object instead
// of casting every component up the chain (this runs per wheel and per contact each step).
Rigidbody* registeredBodyAbove(const Transform& from) {
    PhysicsWorld* world = PhysicsWorld::existing();
    if (!world) return nullptr;
    const std::vector<Rigidbody*>& bodies = world->impl().bodies;
    for (const Transform* t = &from; t; t = t->parent()) {
        const SceneObject& obj = t->sceneObject();
        Rigidbody* found = nullptr;
        int matches = 0;
        for (Rigidbody* b : bodies)
            if (&b->sceneObject() == &obj && b->isAlive() && b->state()->registered) {
                found = b;
                ++matches;
            }
        if (matches == 1) return found;
        if (matches > 1)  // several on one object: the first in component order
            for (Rigidbody* b : obj.getComponents<Rigidbody>())
                if (b->state()->registered) return b;
    }
    return nullptr;
}

// The nearest enabled, registered body on the collider's object or an ancestor.
static Rigidbody* owningBody(const Collider* c) { return registeredBodyAbove(c->transform()); }

Rigidbody* PhysicsWorld::bodyFor(const Collider* c) { return owningBody(c); }

void PhysicsWorld::placeStandalone(Collider* c) {
    ColliderState& s = *c->state();
    if (!s.object) return;
    btTransform t;
    if (s.home && s.home->body) {
        btTransform rel(toBt(s.relRot), toBt(s.relPos + s.relRot * s.offset - s.home->com));
        t = s.home->body->getWorldTransform() * rel;
    } else {
        const Transform& tr = c->transform();
        Quaternion r = tr.rotation();
        t = btTransform(toBt(r), toBt(tr.position() + r * s.offset));
    }
    s.object->setWorldTransform(t);
    s.object->setInterpolationWorldTransform(t);
    if (s.inWorld) impl_->world->updateSingleAabb(s.object.get());
}

void PhysicsWorld::buildStandalone(Collider* c) {
    ColliderState& s = *c->state();
    auto& w = *impl_;
    if (s.object && s.inWorld) w.world->removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.object.reset();
    Vector3 scale = c->transform().lossyScale();
    Vector3 offset{0.0f};
    s.shape = c->buildShape(scale, offset, s);
    s.builtScale = scale;
    s.offset = offset;
    s.dirty = false;
    s.stamp = c->transform().changeStamp();
    if (!s.shape) return;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.tag.collider = c;
    s.tag.body = nullptr;
    s.object->setUserPointer(&s.tag);
    s.object->setFriction(c->friction());
    s.object->setRestitution(c->bounciness());
    int flags = 0;
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (s.home) {
        // A trigger carried by a body follows it as a kinematic, non-responding object.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = btBroadphaseProxy::KinematicFilter;
        mask = btBroadphaseProxy::AllFilter;
        s.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (s.edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // smoothMeshContact
        // Asleep: Bullet leaves its box alone each step; syncTransforms moves it when needed.
        s.object->setActivationState(ISLAND_SLEEPING);
    }
    s.object->setCollisionFlags(flags);
    placeStandalone(c);
    w.world->addCollisionObject(s.object.get(), group, mask);
    s.inWorld = true;
}

void PhysicsWorld::rehome() {
    auto& w = *impl_;
    w.topologyDirty = false;
    for (Collider* c : w.colliders) {
        ColliderState& s = *c->state();
        Rigidbody* owner = owningBody(c);
        BodyState* home = owner ? owner->state() : nullptr;
        if (home == s.home && !s.dirty) continue;
        detachCollider(c);
        s.home = home;
        if (home) {
            if (c->isTrigger()) {
                home->triggers.push_back(c);
                // Built once the body knows its centre of mass.
            } else {
                home->children.push_back(c);
            }
            if (home->self) home->self->requestRebuild();
        } else {
            buildStandalone(c);
        }
    }
}

void PhysicsWorld::syncTransforms() {
    auto& w = *impl_;
    // Nothing was moved, added or changed since the last sync: queries skip the walk.
    if (!w.topologyDirty && w.syncedStamp == Transform::latestChangeStamp()) return;
    if (w.topologyDirty) rehome();
    for (Collider* c : w.colliders) {
        ColliderState& s = *c->state();
        if (s.home) continue;
        if (s.dirty) {
            buildStandalone(c);
            continue;
        }
        uint64_t stamp = c->transform().changeStamp();
        if (stamp == s.stamp) continue;
        s.stamp = stamp;
        Vector3 scale = c->transform().lossyScale();
        if (glm::any(glm::greaterThan(glm::abs(scale - s.builtScale), Vector3(1e-5f)))) buildStandalone(c);
        else placeStandalone(c);
    }
    for (Rigidbody* b : w.bodies) b->syncFromTransform(w);
    w.syncedStamp = Transform::latestChangeStamp();
}

// ---- stepping ----

void PhysicsWorld::onPhysicsStep(float dt) {
    auto& w = *impl_;
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    syncTransforms();
    w.stepping = true;
    for (Rigidbody* b : w.bodies) b->beginStep();
    const int n = w.substeps;
    const float h = dt / static_cast<float>(n);
    w.substepDt = h;
    for (int i = 0; i < n; ++i) {
        for (Rigidbody* b : w.bodies) b->beginSubstep(w, static_cast<float>(i + 1) / static_cast<float>(n));
        for (WheelCollider* wh : w.wheels) wh->probe(w);
        for (Rigidbody* b : w.bodies) b->state()->groundedWheels = b->state()->drivenWheels = 0;
        for (WheelCollider* wh : w.wheels) wh->countGrounded();
        for (WheelCollider* wh : w.wheels) wh->simulate(w, h);
        for (WheelCollider* wh : w.wheels) wh->applyPending();
        w.world->stepSimulation(h, 0, h);
        for (Rigidbody* b : w.bodies) b->endSubstep();
    }
    bool wasInSync = w.syncedStamp == Transform::latestChangeStamp() && !w.topologyDirty;
    for (Rigidbody* b : w.bodies) b->endStep(w);
    // The bodies' own write-back leaves the world in sync.
    if (wasInSync) w.syncedStamp = Transform::latestChangeStamp();
    for (WheelCollider* wh : w.wheels) wh->finishStep();
    w.stepping = false;
    ++w.steps;
}

namespace {
struct PendingEvent {
    enum Kind { Enter, Stay, Exit } kind;
    bool trigger;
    Ref<Collider> a, b;
    Collision forA, forB;
};

void deliver(SceneObject& obj, const std::function<void(Component&)>& call) {
    // The receivers are fixed before the first call (callbacks may add or destroy components);
    // the usual handful is held on the stack, as this runs for every contact each step.
    constexpr size_t kInline = 24;
    const auto& comps = obj.components();
    if (comps.size() <= kInline) {
        Ref<Component> receivers[kInline];
        const size_t n = comps.size();
        for (size_t i = 0; i < n; ++i) receivers[i] = Ref<Component>(comps[i].get());
        for (size_t i = 0; i < n; ++i)
            if (Component* c = receivers[i].get()) call(*c);
        return;
    }
    std::vector<Ref<Component>> receivers;
    receivers.reserve(comps.size());
    for (const auto& c : comps) receivers.emplace_back(c.get());
    for (auto& r : receivers)
        if (Component* c = r.get()) call(*c);
}

// Components of the collider's object, then those of its body's object.
void deliverTo(Collider& c, const std::function<void(Component&)>& call) {
    Rigidbody* body = c.attachedRigidbody();
    Ref<SceneObject> own(&c.sceneObject());
    Ref<SceneObject> bodyObj(body ? &body->sceneObject() : nullptr);
    deliver(*own.get(), call);
    if (bodyObj && bodyObj.get() != own.rawPointer()) deliver(*bodyObj.get(), call);
}

Collision describeOther(Collider* other, const Vector3& relVel) {
    Collision col;
    col.collider = other;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    // The object that was hit is the body's (a car root for any of its colliders), else the collider's.
    col.gameObject = col.rigidbody ? &col.rigidbody->sceneObject() : other ? &other->sceneObject() : nullptr;
    col.transform = col.gameObject ? &col.gameObject->transform() : nullptr;
    col.relativeVelocity = relVel;
    return col;
}

Vector3 preVelocityOf(Collider* c) {
    Rigidbody* b = c ? c->attachedRigidbody() : nullptr;
    return b && b->state()->body ? b->state()->preVelocity : Vector3(0.0f);
}
}  // namespace

void PhysicsWorld::onAfterPhysicsStep() {
    auto& w = *impl_;
    std::map<PairKey, PendingEvent> current;
    btDispatcher* d = w.world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kReportDistance) continue;
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool swap = c0->instanceId() > c1->instanceId();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            PairKey key{a->instanceId(), b->instanceId()};
            auto it = current.find(key);
            if (it == current.end()) {
                PendingEvent e{PendingEvent::Enter, a->isTrigger() || b->isTrigger(), Ref<Collider>(a), Ref<Collider>(b), {}, {}};
                Vector3 va = preVelocityOf(a), vb = preVelocityOf(b);
                e.forA = describeOther(b, vb - va);
                e.forB = describeOther(a, va - vb);
                it = current.emplace(key, std::move(e)).first;
            }
            if (it->second.trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 n = fromBt(pt.m_normalWorldOnB);
            Vector3 nA = swap ? -n : n;
            Vector3 p = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            float imp = static_cast<float>(pt.getAppliedImpulse());
            it->second.forA.contacts.push_back({p, nA, static_cast<float>(pt.getDistance()), a, b});
            it->second.forB.contacts.push_back({p, -nA, static_cast<float>(pt.getDistance()), b, a});
            it->second.forA.impulse += nA * imp;
            it->second.forB.impulse -= nA * imp;
        }
    }
    std::vector<PendingEvent> events;
    for (auto& [key, e] : current) {
        auto it = w.pairs.find(key);
        if (it == w.pairs.end()) {
            w.pairs.emplace(key, PairState{e.a, e.b, e.trigger, w.steps});
        } else {
            e.kind = PendingEvent::Stay;
            it->second.lastStep = w.steps;
        }
        events.push_back(std::move(e));
    }
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        if (it->second.lastStep == w.steps) {
            ++it;
            continue;
        }
        PendingEvent e{PendingEvent::Exit, it->second.trigger, it->second.a, it->second.b, {}, {}};
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        e.forA = describeOther(b, Vector3(0.0f));
        e.forB = describeOther(a, Vector3(0.0f));
        events.push_back(std::move(e));
        it = w.pairs.erase(it);
    }
    // Callbacks may destroy or disable anything: every use re-checks the handles.
    for (PendingEvent& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            if (!self) continue;
            const Collision& col = side == 0 ? e.forA : e.forB;
            Ref<Collider> otherRef(other);
            if (e.trigger) {
                if (!other) continue;
                deliverTo(*self, [&](Component& comp) {
                    Collider* o = otherRef.get();
                    if (!o) return;
                    if (e.kind == PendingEvent::Enter) comp.onTriggerEnter(*o);
                    else if (e.kind == PendingEvent::Stay) comp.onTriggerStay(*o);
                    else comp.onTriggerExit(*o);
                });
            } else {
                deliverTo(*self, [&](Component& comp) {
                    if (e.kind == PendingEvent::Enter) comp.onCollisionEnter(col);
                    else if (e.kind == PendingEvent::Stay) comp.onCollisionStay(col);
                    else comp.onCollisionExit(col);
                });
            }
        }
    }
}

// ---- queries ----

static bool seesTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    return w.queriesHitTriggers;
}

static bool badQuery(const Vector3& origin, const Vector3& dir, float extra) {
    if (!Vec::isFinite(origin) || !Vec::isFinite(dir) || std::isnan(extra) || Vec::sqrMagnitude(dir) < 1e-12f) {
        Log::warning("Physics: rejected a query with a non-finite or zero origin, direction or size");
        return true;
    }
    return false;
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, maxDistance)) return false;
    if (!impl_->stepping) syncTransforms();
    float len = rayLength(maxDistance);
    RayCollector cb;
    cb.from = toBt(origin);
    cb.to = toBt(origin + Vec::normalized(direction) * len);
    cb.mask = layerMask;
    cb.hitTriggers = seesTriggers(*this, triggers);
    cb.length = len;
    impl_->world->rayTest(cb.from, cb.to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit h;
    return raycast(origin, direction, h, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, maxDistance)) return {};
    if (!impl_->stepping) syncTransforms();
    float len = rayLength(maxDistance);
    RayCollector cb;
    cb.all = true;
    cb.from = toBt(origin);
    cb.to = toBt(origin + Vec::normalized(direction) * len);
    cb.mask = layerMask;
    cb.hitTriggers = seesTriggers(*this, triggers);
    cb.length = len;
    impl_->world->rayTest(cb.from, cb.to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(cb.hits);
}

namespace {
// The first hit of a sphere swept `len` from `origin`, hits nearer than `startDistance` left
// out. The first contact does not depend on how far the sweep goes on: short sweeps come first,
// lengthened until one hits, so a long cast over a mesh tests only the triangles near its hit
// rather than every one along the whole line.
bool sweepSphere(btCollisionWorld& world, const Vector3& origin, float radius, const Vector3& dir, float len,
                 float startDistance, uint32_t mask, bool hitTriggers,
                 const std::function<bool(const Collider&)>* only, RaycastHit& hit) {
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    // A collider the sphere already overlaps where it starts is no hit, whole: a ground mesh it
    // dips into would otherwise be met again at each of its triangles ahead.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(from);
    OverlapCollector inside;
    inside.probe = &probe;
    inside.mask = mask;
    inside.hitTriggers = hitTriggers;
    world.contactTest(&probe, inside);
    // Looking for a few colliders only, meshes are not tested: one sweep does.
    const float firstReach = only ? len : std::min(len, radius + 2.0f);
    for (float reach = firstReach;; reach = std::min(len, reach * 4.0f)) {
        SweepCollector cb;
        cb.mask = mask;
        cb.hitTriggers = hitTriggers;
        cb.length = reach;
        cb.startDistance = startDistance;
        cb.only = only;
        cb.startedIn = &inside.found;
        const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * reach));
        world.convexSweepTest(&sphere, from, to, cb, 0.0f);
        if (cb.found) {
            hit = cb.best;
            return true;
        }
        if (reach >= len) return false;
    }
}
}  // namespace

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, maxDistance) || !(radius > 0.0f) || !std::isfinite(radius)) {
        if (!(radius > 0.0f)) Log::warning("Physics: sphere cast needs a positive radius");
        return false;
    }
    if (!impl_->stepping) syncTransforms();
    const float len = rayLength(maxDistance);
    return sweepSphere(*impl_->world, origin, radius, Vec::normalized(direction), len, 1e-5f * len, layerMask,
                       seesTriggers(*this, triggers), nullptr, hit);
}

bool PhysicsWorld::sphereCastFirstIs(const Vector3& origin, float radius, const Vector3& direction,
                                     const std::function<bool(const Collider&)>& wanted, RaycastHit& hit,
                                     float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (badQuery(origin, direction, maxDistance) || !(radius > 0.0f) || !std::isfinite(radius)) {
        if (!(radius > 0.0f)) Log::warning("Physics: sphere cast needs a positive radius");
        return false;
    }
    if (!impl_->stepping) syncTransforms();
    const float len = rayLength(maxDistance);
    const Vector3 dir = Vec::normalized(direction);
    const bool seen = seesTriggers(*this, triggers);
    RaycastHit nearestWanted;
    if (!sweepSphere(*impl_->world, origin, radius, dir, len, 1e-5f * len, layerMask, seen, &wanted, nearestWanted))
        return false;
    // Anything else in front of it? Swept a little past it, so it is found again itself.
    RaycastHit first;
    const float upTo = std::min(len, nearestWanted.distance + std::max(0.01f, nearestWanted.distance * 1e-3f));
    if (!sweepSphere(*impl_->world, origin, radius, dir, upTo, 1e-5f * len, layerMask, seen, nullptr, first))
        first = nearestWanted;
    if (!first.collider || !wanted(*first.collider)) return false;
    hit = first;
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!Vec::isFinite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::warning("Physics: rejected an overlap query with a non-finite centre or bad radius");
        return {};
    }
    if (!impl_->stepping) syncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.hitTriggers = seesTriggers(*this, triggers);
    impl_->world->contactTest(&probe, cb);
    return std::move(cb.found);
}

// ---- short forms ----

namespace Physics {
Vector3 gravity() { return world().gravity(); }
void setGravity(const Vector3& g) { world().setGravity(g); }
bool raycast(const Vector3& o, const Vector3& d, RaycastHit& hit, float maxDistance, uint32_t mask,
             QueryTriggerInteraction q) {
    return world().raycast(o, d, hit, maxDistance, mask, q);
}
bool raycast(const Vector3& o, const Vector3& d, float maxDistance, uint32_t mask, QueryTriggerInteraction q) {
    return world().raycast(o, d, maxDistance, mask, q);
}
std::vector<RaycastHit> raycastAll(const Vector3& o, const Vector3& d, float maxDistance, uint32_t mask,
                                   QueryTriggerInteraction q) {
    return world().raycastAll(o, d, maxDistance, mask, q);
}
bool sphereCast(const Vector3& o, float r, const Vector3& d, RaycastHit& hit, float maxDistance, uint32_t mask,
                QueryTriggerInteraction q) {
    return world().sphereCast(o, r, d, hit, maxDistance, mask, q);
}
std::vector<Collider*> overlapSphere(const Vector3& c, float r, uint32_t mask, QueryTriggerInteraction q) {
    return world().overlapSphere(c, r, mask, q);
}
}  // namespace Physics

}  // namespace cc

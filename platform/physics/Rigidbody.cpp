#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

namespace {
// Bullet reads kinematic poses from the motion state; dynamic poses are read back directly.
struct BodyMotion : btMotionState {
    explicit BodyMotion(BodyState& s) : state(s) {}
    void getWorldTransform(btTransform& t) const override { t = state.kinematicTarget; }
    void setWorldTransform(const btTransform&) override {}
    BodyState& state;
};

// Per-second drag as Bullet's per-step damping for a sub-step of h seconds.
float dampingFor(float drag, float h) {
    if (!(drag > 0.0f)) return 0.0f;
    float keep = 1.0f - drag * h;
    if (keep <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / h), 0.0f, 1.0f);
}

float substepOf() {
    PhysicsWorld* w = PhysicsWorld::existing();
    return w ? w->impl().substepDt : 0.01f;
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) { state_->self = this; }

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      comSet_(o.comSet_),
      com_(o.com_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()),
      state_(std::make_unique<BodyState>()) {
    state_->self = this;
}

Rigidbody::~Rigidbody() {
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeBody(this);
}

bool Rigidbody::checkFinite(const Vector3& v, const char* what) const {
    if (Vec::isFinite(v)) return true;
    Log::warning("Rigidbody '" + sceneObject().name() + "': rejected non-finite " + what);
    return false;
}

void Rigidbody::setMass(float m) {
    if (!(m > 0.0f) || !std::isfinite(m)) {
        Log::warning("Rigidbody '" + sceneObject().name() + "': rejected mass " + std::to_string(m) +
                     " (must be positive and finite); keeping " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    refreshMass();
}

void Rigidbody::setDrag(float d) {
    if (!(d >= 0.0f) || !std::isfinite(d)) {
        Log::warning("Rigidbody '" + sceneObject().name() + "': rejected drag (must be finite and not negative)");
        return;
    }
    drag_ = d;
    applySettings();
}

void Rigidbody::setAngularDrag(float d) {
    if (!(d >= 0.0f) || !std::isfinite(d)) {
        Log::warning("Rigidbody '" + sceneObject().name() + "': rejected angular drag (must be finite and not negative)");
        return;
    }
    angularDrag_ = d;
    applySettings();
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    applySettings();
}

void Rigidbody::setIsKinematic(bool k) {
    if (k == isKinematic_) return;
    requestRebuild();
    if (k) {
        velocity_ = Vector3(0.0f);
        angularVelocity_ = Vector3(0.0f);
    }
    isKinematic_ = k;
}

void Rigidbody::setMaxAngularVelocity(float w) {
    if (!(w >= 0.0f) || !std::isfinite(w)) {
        Log::warning("Rigidbody '" + sceneObject().name() + "': rejected max angular velocity");
        return;
    }
    maxAngularVelocity_ = w;
}

// While a rebuild is pending the Bullet body still moves as it did before the change (a body
// just made kinematic would read its old speed): the motion is read from, and written to, the
// component until the rebuild hands it over.
Vector3 Rigidbody::velocity() const {
    if (state_->body && !state_->rebuild) return fromBt(state_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (!checkFinite(v, "velocity")) return;
    velocity_ = v;
    if (state_->body && !state_->rebuild && !isKinematic_) {
        state_->body->setLinearVelocity(toBt(v));
        if (Vec::sqrMagnitude(v) > 0.0f) state_->body->activate();
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (state_->body && !state_->rebuild) return fromBt(state_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (!checkFinite(w, "angular velocity")) return;
    angularVelocity_ = w;
    if (state_->body && !state_->rebuild && !isKinematic_) {
        state_->body->setAngularVelocity(toBt(w));
        if (Vec::sqrMagnitude(w) > 0.0f) state_->body->activate();
    }
}

Vector3 Rigidbody::centerOfMass() const { return comSet_ ? com_ : state_->com; }

void Rigidbody::setCenterOfMass(const Vector3& local) {
    if (!checkFinite(local, "centre of mass")) return;
    com_ = local;
    comSet_ = true;
    requestRebuild();
}

void Rigidbody::resetCenterOfMass() {
    comSet_ = false;
    requestRebuild();
}

void Rigidbody::requestRebuild() {
    // The body's present motion is kept on the component until the rebuild.
    if (state_->body && !state_->rebuild) {
        velocity_ = fromBt(state_->body->getLinearVelocity());
        angularVelocity_ = fromBt(state_->body->getAngularVelocity());
    }
    state_->rebuild = true;
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::existing()) w->markTopologyDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (state_->body) return fromBt(state_->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const {
    if (state_->body && !state_->rebuild) {
        const btTransform& t = state_->body->getWorldTransform();
        Quaternion r = fromBt(t.getRotation());
        return fromBt(t.getOrigin()) - r * state_->com;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (state_->body && !state_->rebuild) return fromBt(state_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::movePosition(const Vector3& p) {
    if (!checkFinite(p, "position")) return;
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::moveRotation(const Quaternion& q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::dot(q, q) < 1e-8f) {
        Log::warning("Rigidbody '" + sceneObject().name() + "': rejected non-finite or zero rotation");
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = glm::normalize(q);
}

void Rigidbody::applyForce(const Vector3& f, const Vector3* point, ForceMode mode) {
    if (isKinematic_) return;
    BodyState& s = *state_;
    Vector3 arm(0.0f);
    if (point) arm = *point - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            Vector3 force = mode == ForceMode::Acceleration ? f * mass_ : f;
            s.force += force;
            if (point) s.torque += Vec::cross(arm, force);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            Vector3 imp = mode == ForceMode::VelocityChange ? f * mass_ : f;
            if (s.body) {
                s.body->applyImpulse(toBt(imp), toBt(arm));
            } else {
                velocity_ += imp / mass_;
            }
            break;
        }
    }
    // Forces too weak to move the body (balanced anti-roll, rounding) do not wake it.
    if (s.body && Vec::magnitude(f) > 0.01f * mass_) s.body->activate();
}

void Rigidbody::applyTorque(const Vector3& t, ForceMode mode) {
    if (isKinematic_) return;
    BodyState& s = *state_;
    if (mode == ForceMode::Force) {
        s.torque += t;
    } else if (mode == ForceMode::Acceleration) {
        if (s.body) {
            btMatrix3x3 inv = s.body->getInvInertiaTensorWorld();
            s.torque += fromBt(inv.inverse() * toBt(t));
        }
    } else if (s.body) {
        if (mode == ForceMode::Impulse) s.body->applyTorqueImpulse(toBt(t));
        else s.body->setAngularVelocity(s.body->getAngularVelocity() + toBt(t));
    } else if (mode == ForceMode::VelocityChange) {
        angularVelocity_ += t;
    }
    if (s.body) s.body->activate();
}

void Rigidbody::addForce(const Vector3& f, ForceMode mode) {
    if (checkFinite(f, "force")) applyForce(f, nullptr, mode);
}
void Rigidbody::addRelativeForce(const Vector3& f, ForceMode mode) {
    if (checkFinite(f, "force")) applyForce(rotation() * f, nullptr, mode);
}
void Rigidbody::addTorque(const Vector3& t, ForceMode mode) {
    if (checkFinite(t, "torque")) applyTorque(t, mode);
}
void Rigidbody::addRelativeTorque(const Vector3& t, ForceMode mode) {
    if (checkFinite(t, "torque")) applyTorque(rotation() * t, mode);
}
void Rigidbody::addForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (checkFinite(f, "force") && checkFinite(p, "force position")) applyForce(f, &p, mode);
}

void Rigidbody::addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Vec::isFinite(position)) {
        Log::warning("Rigidbody '" + sceneObject().name() + "': rejected non-finite explosion");
        return;
    }
    Vector3 com = worldCenterOfMass();
    Vector3 closest = com;
    if (state_->body && !state_->rebuild) {
        btVector3 mn, mx;
        state_->body->getAabb(mn, mx);
        closest = glm::clamp(position, fromBt(mn), fromBt(mx));
    }
    float dist = Vec::distance(closest, position);
    if (radius > 0.0f && dist > radius) return;
    float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    Vector3 centre = position - Vector3(0, upwardsModifier, 0);
    Vector3 dir = Vec::normalized(com - centre);
    if (Vec::sqrMagnitude(dir) < 1e-12f) dir = Vector3(0, 1, 0);
    applyForce(dir * (force * falloff), nullptr, mode);
}

Vector3 Rigidbody::getPointVelocity(const Vector3& p) const {
    if (!state_->body) return velocity_;
    return fromBt(state_->body->getVelocityInLocalPoint(toBt(p) - state_->body->getCenterOfMassPosition()));
}

bool Rigidbody::isSleeping() const { return state_->body && !state_->body->isActive(); }
void Rigidbody::wakeUp() {
    if (state_->body) state_->body->activate(true);
}
void Rigidbody::sleep() {
    if (state_->body && !isKinematic_) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        state_->body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::onEnable() { PhysicsWorld::current().addBody(this); }
void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeBody(this);
}
void Rigidbody::onDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeBody(this);
}

// ---- world side ----

void Rigidbody::applySettings() {
    BodyState& s = *state_;
    if (!s.body) return;
    float h = substepOf();
    s.body->setDamping(dampingFor(drag_, h), dampingFor(angularDrag_, h));
    PhysicsWorld* w = PhysicsWorld::existing();
    btVector3 g = w ? w->impl().world->getGravity() : btVector3(0, -9.81f, 0);
    if (useGravity_ && !isKinematic_) {
        s.body->setFlags(s.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        s.body->setGravity(g);
    } else {
        s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        s.body->setGravity(btVector3(0, 0, 0));
    }
    s.body->setSleepingThresholds(0.05f, 0.05f);
}

void Rigidbody::refreshMass() {
    BodyState& s = *state_;
    if (!s.body || isKinematic_) return;
    btVector3 inertia(0, 0, 0);
    if (!s.children.empty()) s.compound->calculateLocalInertia(mass_, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * mass_);
    s.body->setMassProps(mass_, inertia);
    s.body->updateInertiaTensor();
}

void Rigidbody::releaseBody(WorldImpl& w) {
    BodyState& s = *state_;
    if (s.body) {
        velocity_ = fromBt(s.body->getLinearVelocity());
        angularVelocity_ = fromBt(s.body->getAngularVelocity());
        if (s.inWorld) w.world->removeRigidBody(s.body.get());
    }
    s.inWorld = false;
    s.body.reset();
    s.compound.reset();
    s.rebuild = true;
}

void Rigidbody::rebuild(WorldImpl& w) {
    BodyState& s = *state_;
    Vector3 lv = velocity_, av = angularVelocity_;
    if (s.body) {
        // A requested rebuild carries the motion kept on the component; a collider that moved
        // on the body carries the body's own.
        if (!s.rebuild) {
            lv = fromBt(s.body->getLinearVelocity());
            av = fromBt(s.body->getAngularVelocity());
        }
        if (s.inWorld) w.world->removeRigidBody(s.body.get());
    }
    s.inWorld = false;
    s.body.reset();
    Transform& tr = transform();
    const Vector3 rootPos = tr.position();
    const Quaternion rootRot = tr.rotation();
    const Quaternion inv = glm::inverse(rootRot);

    s.compound = std::make_unique<btCompoundShape>();
    std::vector<Collider*> kept;
    Vector3 weighted(0.0f);
    float total = 0.0f;
    for (Collider* c : s.children) {
        ColliderState& cs = *c->state();
        Transform& ct = c->transform();
        cs.relPos = inv * (ct.position() - rootPos);
        cs.relRot = glm::normalize(inv * ct.rotation());
        Vector3 scale = ct.lossyScale();
        Vector3 off(0.0f);
        cs.shape = c->buildShape(scale, off, cs);
        cs.offset = off;
        cs.builtScale = scale;
        cs.dirty = false;
        if (!cs.shape) continue;
        kept.push_back(c);
        btVector3 mn, mx;
        cs.shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        float vol = std::max(1e-6f, static_cast<float>(ext.x() * ext.y() * ext.z()));
        weighted += (cs.relPos + cs.relRot * off) * vol;
        total += vol;
    }
    s.children = kept;
    s.com = comSet_ ? com_ : (total > 0.0f ? weighted / total : Vector3(0.0f));
    for (Collider* c : s.children) {
        ColliderState& cs = *c->state();
        btTransform local(toBt(cs.relRot), toBt(cs.relPos + cs.relRot * cs.offset - s.com));
        s.compound->addChildShape(local, cs.shape.get());
    }
    btCollisionShape* shape = s.compound.get();
    if (s.children.empty()) {
        if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
        shape = s.empty.get();
    }
    btVector3 inertia(0, 0, 0);
    if (!isKinematic_) {
        if (!s.children.empty()) s.compound->calculateLocalInertia(mass_, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass_);
    }
    s.kinematicTarget = btTransform(toBt(rootRot), toBt(rootPos + rootRot * s.com));
    s.kinematicStart = s.kinematicEnd = s.kinematicTarget;
    if (!s.motion) s.motion = std::make_unique<BodyMotion>(s);
    btRigidBody::btRigidBodyConstructionInfo info(isKinematic_ ? 0.0f : mass_, s.motion.get(), shape, inertia);
    if (!s.children.empty()) {
        info.m_friction = s.children.front()->friction();
        info.m_restitution = s.children.front()->bounciness();
    }
    s.body = std::make_unique<btRigidBody>(info);
    s.tag.body = &s;
    s.tag.collider = nullptr;
    s.body->setUserPointer(&s.tag);
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (isKinematic_) {
        s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        s.body->setActivationState(DISABLE_DEACTIVATION);
        group = btBroadphaseProxy::KinematicFilter;
        mask = btBroadphaseProxy::AllFilter;
    } else {
        s.body->setLinearVelocity(toBt(lv));
        s.body->setAngularVelocity(toBt(av));
        // Fast, small bodies sweep their motion so they do not pass through thin ground.
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        float smallest = static_cast<float>(std::min({ext.x(), ext.y(), ext.z()}));
        if (smallest > 0.0f) {
            s.body->setCcdMotionThreshold(smallest * 0.5f);
            s.body->setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    w.world->addRigidBody(s.body.get(), group, mask);
    s.inWorld = true;
    s.rebuild = false;
    s.stamp = tr.changeStamp();
    applySettings();
    for (Collider* c : s.triggers) {
        ColliderState& cs = *c->state();
        cs.relPos = inv * (c->transform().position() - rootPos);
        cs.relRot = glm::normalize(inv * c->transform().rotation());
    }
    if (PhysicsWorld* pw = PhysicsWorld::existing())
        for (Collider* c : s.triggers) pw->buildStandalone(c);
}

void Rigidbody::syncFromTransform(WorldImpl& w) {
    BodyState& s = *state_;
    if (!s.registered) return;
    if (s.rebuild) {
        rebuild(w);
        return;
    }
    if (!s.body) return;
    Transform& tr = transform();
    const Vector3 rootPos = tr.position();
    const Quaternion rootRot = tr.rotation();
    const Quaternion inv = glm::inverse(rootRot);
    for (const auto* list : {&s.children, &s.triggers})
    for (Collider* c : *list) {
        if (&c->sceneObject() == &sceneObject()) continue;
        const Transform& ct = c->transform();
        Vector3 rel = inv * (ct.position() - rootPos);
        Quaternion rr = inv * ct.rotation();
        if (Vec::distance(rel, c->state()->relPos) > 1e-4f || std::abs(glm::dot(rr, c->state()->relRot)) < 0.99999f) {
            rebuild(w);
            return;
        }
    }
    if (tr.changeStamp() != s.stamp && !(Vec::isFinite(rootPos) && std::isfinite(rootRot.x) && std::isfinite(rootRot.y) &&
                                          std::isfinite(rootRot.z) && std::isfinite(rootRot.w))) {
        // A NaN in the solver spreads to every body it touches: the object goes back where
        // its body is, and the one who set it hears about it.
        Log::warning("Rigidbody '" + sceneObject().name() +
                     "': rejected a non-finite position or rotation set through its transform; it stays where it was");
        const btTransform& t = s.body->getWorldTransform();
        const Quaternion r = fromBt(t.getRotation());
        tr.setPositionAndRotation(fromBt(t.getOrigin()) - r * s.com, r);
        s.stamp = tr.changeStamp();
    }
    if (tr.changeStamp() != s.stamp) {
        s.stamp = tr.changeStamp();
        btTransform t(toBt(rootRot), toBt(rootPos + rootRot * s.com));
        s.body->setWorldTransform(t);
        s.body->setInterpolationWorldTransform(t);
        s.kinematicTarget = s.kinematicStart = s.kinematicEnd = t;
        if (!isKinematic_) s.body->activate();
        w.world->updateSingleAabb(s.body.get());
    }
    if (PhysicsWorld* pw = PhysicsWorld::existing())
        for (Collider* c : s.triggers) pw->placeStandalone(c);
}

void Rigidbody::beginStep() {
    BodyState& s = *state_;
    if (!s.body) return;
    s.preVelocity = fromBt(s.body->getLinearVelocity());
    if (!s.hasMovePosition && !s.hasMoveRotation) {
        if (isKinematic_) s.kinematicStart = s.kinematicEnd = s.body->getWorldTransform();
        return;
    }
    const btTransform cur = s.body->getWorldTransform();
    Quaternion rot = s.hasMoveRotation ? s.moveRotation : fromBt(cur.getRotation());
    Vector3 pos = s.hasMovePosition ? s.movePosition : fromBt(cur.getOrigin()) - fromBt(cur.getRotation()) * s.com;
    btTransform target(toBt(rot), toBt(pos + rot * s.com));
    if (isKinematic_) {
        s.kinematicStart = cur;
        s.kinematicEnd = target;
    } else {
        s.body->setWorldTransform(target);
        s.body->setInterpolationWorldTransform(target);
        s.body->activate();
    }
}

void Rigidbody::beginSubstep(WorldImpl&, float fraction) {
    BodyState& s = *state_;
    if (!s.body) return;
    if (isKinematic_) {
        btVector3 p = s.kinematicStart.getOrigin().lerp(s.kinematicEnd.getOrigin(), fraction);
        btQuaternion q = s.kinematicStart.getRotation().slerp(s.kinematicEnd.getRotation(), fraction);
        s.kinematicTarget = btTransform(q, p);
        return;
    }
    if (Vec::sqrMagnitude(s.force) > 0.0f || Vec::sqrMagnitude(s.torque) > 0.0f) {
        if (!s.body->isActive()) return;  // woken only by forces strong enough (applyForce)
        s.body->applyCentralForce(toBt(s.force));
        s.body->applyTorque(toBt(s.torque));
    }
}

void Rigidbody::endSubstep() {
    BodyState& s = *state_;
    if (!s.body || isKinematic_) return;
    btVector3 w = s.body->getAngularVelocity();
    float len = static_cast<float>(w.length());
    if (len > maxAngularVelocity_ && len > 0.0f) s.body->setAngularVelocity(w * (maxAngularVelocity_ / len));
}

void Rigidbody::endStep(WorldImpl&) {
    BodyState& s = *state_;
    s.force = Vector3(0.0f);
    s.torque = Vector3(0.0f);
    bool moved = s.hasMovePosition || s.hasMoveRotation;
    s.hasMovePosition = s.hasMoveRotation = false;
    if (!s.body) return;
    if (isKinematic_ && !moved) return;
    if (!isKinematic_ && !s.body->isActive() && !moved) return;
    const btTransform& t = s.body->getWorldTransform();
    Quaternion r = fromBt(t.getRotation());
    Vector3 p = fromBt(t.getOrigin()) - r * s.com;
    transform().setPositionAndRotation(p, r);
    s.stamp = transform().changeStamp();
    if (PhysicsWorld* pw = PhysicsWorld::existing())
        for (Collider* c : s.triggers) pw->placeStandalone(c);
}

}  // namespace cc

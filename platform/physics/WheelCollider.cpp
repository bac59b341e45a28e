#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

namespace {
constexpr float kTwoPi = 6.2831853f;

Rigidbody* bodyAbove(const Component& c) { return registeredBodyAbove(c.transform()); }

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void WheelCollider::onEnable() {
    PhysicsWorld::current().addWheel(this);
    registered_ = true;
}

void WheelCollider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeWheel(this);
    registered_ = false;
    grounded_ = false;
    body_ = nullptr;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return bodyAbove(*this); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    hit.collider = hitCollider_.get();
    return hit.collider != nullptr;
}

bool WheelCollider::validSettings() const {
    bool ok = std::isfinite(radius) && radius > 0.0f && std::isfinite(suspensionDistance) && suspensionDistance >= 0.0f &&
              std::isfinite(spring) && spring >= 0.0f && std::isfinite(damper) && damper >= 0.0f &&
              Vec::isFinite(center);
    if (!ok && !warned_) {
        const_cast<WheelCollider*>(this)->warned_ = true;
        Log::warning("WheelCollider '" + sceneObject().name() + "': invalid radius, suspension, spring or damper; wheel idle");
    }
    return ok;
}

void WheelCollider::probe(WorldImpl& w) {
    grounded_ = false;
    body_ = nullptr;
    if (!validSettings()) return;
    Rigidbody* rb = bodyAbove(*this);
    if (!rb || rb->isKinematic() || !rb->state()->body) return;
    body_ = rb;
    BodyState& bs = *rb->state();
    btRigidBody* b = bs.body.get();
    const Transform& root = rb->transform();
    Vector3 anchorWorld = transform().transformPoint(center);
    anchorLocal_ = glm::inverse(root.rotation()) * (anchorWorld - root.position()) - bs.com;
    const btTransform& t = b->getWorldTransform();
    btVector3 up = t.getBasis() * btVector3(0, 1, 0);
    btVector3 a = t * toBt(anchorLocal_);
    float len = travel() + radius;
    RaycastHit h;
    if (!castWheelRay(w, a, a - up * len, b, h)) {
        compression_ = 0.0f;
        return;
    }
    grounded_ = true;
    hit_.point = h.point;
    hit_.normal = h.normal;
    hitCollider_ = h.collider;
    compression_ = std::clamp(travel() - (h.distance - radius), 0.0f, travel() + radius);
}

void WheelCollider::countGrounded() {
    if (!grounded_ || !body_) return;
    ++body_->state()->groundedWheels;
    if (std::abs(finiteOr(motorTorque, 0.0f)) > 1e-3f) ++body_->state()->drivenWheels;
}

void WheelCollider::simulate(WorldImpl&, float h) {
    pending_.clear();
    if (!body_) return;
    btRigidBody* b = body_->state()->body.get();
    if (!b) return;
    const float motor = finiteOr(motorTorque, 0.0f);
    const float brake = std::max(0.0f, finiteOr(brakeTorque, 0.0f));
    const float steer = finiteOr(steerAngle, 0.0f);
    // A resting car stays asleep until it is driven or steered.
    if (!b->isActive()) {
        if (std::abs(motor) > 1e-3f || std::abs(steer - lastSteer_) > 1e-3f) b->activate();
        else {
            lastSteer_ = steer;
            if (!grounded_) rpm_ = 0.0f;
            return;
        }
    }
    lastSteer_ = steer;
    const btTransform& t = b->getWorldTransform();
    const btVector3 com = t.getOrigin();
    const btVector3 up = t.getBasis() * btVector3(0, 1, 0);
    const btVector3 anchor = t * toBt(anchorLocal_);
    const float mass = body_->mass();

    if (!grounded_) {
        // A free wheel spins up under the motor and down under the brake.
        float inertia = std::max(0.5f * wheelMass * radius * radius, 0.01f);
        float omega = rpm_ * kTwoPi / 60.0f;
        omega += (motor / inertia) * h;
        float slow = brake / inertia * h + omega * 0.5f * h;
        omega = omega > 0 ? std::max(0.0f, omega - std::abs(slow)) : std::min(0.0f, omega + std::abs(slow));
        rpm_ = omega * 60.0f / kTwoPi;
        hit_.force = 0.0f;
        return;
    }

    // Suspension: spring and damper along the body's up axis.
    btVector3 anchorVel = b->getVelocityInLocalPoint(anchor - com);
    float compressionSpeed = -static_cast<float>(anchorVel.dot(up));
    float x = std::min(compression_, travel());
    float fs = spring * x + damper * compressionSpeed;
    // The last tenth of the travel stiffens progressively before the hard stop.
    float soft = 0.9f * travel();
    if (x > soft) fs += spring * 8.0f * (x - soft);
    fs = std::max(0.0f, fs);
    // Along the ground's normal: a tilted body gets no sideways push from its own springs.
    btVector3 n = toBt(hit_.normal);
    if (n.fuzzyZero() || n.dot(up) < 0.2f) n = up;
    pending_.push_back({fromBt(n * (fs * h)), fromBt(anchor - com)});
    // Hard stop: at full travel the wheel cannot push further into the body.
    if (compression_ >= travel() && compressionSpeed > 0.0f) {
        btVector3 r = anchor - com;
        btVector3 rxn = r.cross(up);
        float k = b->getInvMass() + static_cast<float>(rxn.dot(b->getInvInertiaTensorWorld() * rxn));
        if (k > 0.0f) {
            float j = compressionSpeed / k / static_cast<float>(std::max(1, body_->state()->groundedWheels));
            pending_.push_back({fromBt(up * j), fromBt(r)});
            fs += j / h;
        }
    }
    hit_.force = fs;

    // Tyre: forward and sideways directions on the ground plane.
    btQuaternion steerRot(btVector3(0, 1, 0), steer * SIMD_RADS_PER_DEG);
    btVector3 fwd0 = t.getBasis() * quatRotate(steerRot, btVector3(0, 0, 1));
    btVector3 fwd = fwd0 - n * fwd0.dot(n);
    if (fwd.fuzzyZero()) fwd = t.getBasis() * btVector3(0, 0, 1);
    fwd.normalize();
    btVector3 side = n.cross(fwd);
    side.normalize();
    btVector3 p = toBt(hit_.point);
    // Tyre forces act (and their slip is measured) at the application point: measuring at the
    // contact below it would let the body's rocking feed back into the grip.
    btVector3 at = p + up * forceAppPointDistance;
    btVector3 r = at - com;
    btVector3 v = b->getVelocityInLocalPoint(r);
    float vf = static_cast<float>(v.dot(fwd));
    float vs = static_cast<float>(v.dot(side));
    int shared = std::max(1, body_->state()->groundedWheels);
    // The mass this wheel's share of the body presents along a direction at that point.
    auto effectiveMass = [&](const btVector3& d) {
        btVector3 rxd = r.cross(d);
        float k = b->getInvMass() + static_cast<float>(rxd.dot(b->getInvInertiaTensorWorld() * rxd));
        return k > 0.0f ? 1.0f / (k * static_cast<float>(shared)) : mass / static_cast<float>(shared);
    };
    float meffLong = effectiveMass(fwd), meffSide = effectiveMass(side);
    float stopForce = std::abs(vf) * meffLong / h;  // force that stops the rolling this sub-step

    float groundFriction = 1.0f;
    if (Collider* g = hitCollider_.get())
        if (g->sharedMaterial()) groundFriction = g->sharedMaterial()->dynamicFriction;
    float maxLong = std::max(0.0f, forwardFriction * groundFriction) * fs;
    float maxSide = std::max(0.0f, sidewaysFriction * groundFriction) * fs;

    float wanted = motor / radius;
    float resist = brake / radius;
    if (std::abs(motor) < 1e-3f) {
        resist += 0.015f * fs;  // rolling resistance
        // Below walking pace an idle car comes to rest instead of creeping; the undriven
        // wheels of a car that is being driven away must not hold it there.
        if (std::abs(vf) < 0.3f && body_->state()->drivenWheels == 0) resist = std::max(resist, stopForce);
    }
    float dir = vf > 0 ? -1.0f : 1.0f;
    wanted += dir * std::min(resist, stopForce);
    // Full sideways grip when creeping, half per sub-step when rolling (steady, no wobble).
    float sideGain = (std::abs(motor) < 1e-3f && std::abs(vf) < 1.0f) ? 1.0f : 0.5f;
    float fSide = std::clamp(-vs * meffSide / h * sideGain, -maxSide, maxSide);
    // Friction ellipse with cornering first: driving and braking get the grip the turn leaves.
    // Shared the other way, a driven tyre asked for more than it has lets go sideways and
    // the car turns round under a child's held gas.
    float sideUse = maxSide > 0.0f ? std::min(1.0f, std::abs(fSide) / maxSide) : 1.0f;
    float longBudget = maxLong * std::sqrt(std::max(0.0f, 1.0f - sideUse * sideUse));
    float fLong = std::clamp(wanted, -longBudget, longBudget);
    hit_.forwardDir = fromBt(fwd);
    hit_.sidewaysDir = fromBt(side);
    hit_.sidewaysSlip = vs;
    hit_.forwardSlip = maxLong > 0.0f ? std::clamp((wanted - fLong) / std::max(maxLong, 1.0f), -1.0f, 1.0f) : 0.0f;
    btVector3 force = fwd * fLong + side * fSide;
    pending_.push_back({fromBt(force * h), fromBt(r)});

    // Rolling wheel; a spinning or locked wheel shows its slip.
    float rolling = vf / radius;
    float omega = rolling;
    if (brake > 0.0f && std::abs(hit_.forwardSlip) > 0.5f) omega = 0.0f;
    else if (std::abs(motor) > 0.0f) omega += hit_.forwardSlip * 20.0f;
    rpm_ = omega * 60.0f / kTwoPi;
}

// Every wheel of a body works out its push from the same state before any is applied: applied
// one after another, each wheel would react to the rocking the previous one caused.
void WheelCollider::applyPending() {
    if (!body_ || pending_.empty()) return;
    if (btRigidBody* b = body_->state()->body.get())
        for (const Push& p : pending_) b->applyImpulse(toBt(p.impulse), toBt(p.at));
    pending_.clear();
}

void WheelCollider::finishStep() {
    if (!std::isfinite(rpm_)) rpm_ = 0.0f;
    spinAngle_ = std::fmod(spinAngle_ + rpm_ / 60.0f * 360.0f * 0.02f, 360.0f);
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    Rigidbody* rb = bodyAbove(*this);
    Quaternion bodyRot = rb ? rb->transform().rotation() : transform().rotation();
    Vector3 top = transform().transformPoint(center);
    Vector3 up = bodyRot * Vector3(0, 1, 0);
    float hang = travel() - std::min(compression_, travel());
    position = top - up * hang;
    rotation = bodyRot * Quat::AngleAxis(steerAngle, Vector3(0, 1, 0)) * Quat::AngleAxis(spinAngle_, Vector3(1, 0, 0));
}

}  // namespace cc


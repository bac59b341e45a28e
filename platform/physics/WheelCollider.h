#pragma once
// A ray-cast wheel on the nearest Rigidbody above it: a suspension spring and damper along the
// body's down axis with a hard stop at full travel, tyre grip that holds the car still at rest
// and steers it, motor and brake torque. The wheel's object (plus `center`) marks the top of
// the suspension; the wheel hangs up to `suspensionDistance` below it.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc {

class Rigidbody;
struct WorldImpl;

struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0, 1, 0};
    Vector3 forwardDir{0, 0, 1};
    Vector3 sidewaysDir{1, 0, 0};
    float force = 0.0f;         // suspension force, newtons
    float forwardSlip = 0.0f;   // 0 rolling; towards +-1 spinning or locked
    float sidewaysSlip = 0.0f;  // sideways sliding speed, m/s (signed along sidewaysDir)
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    // Settings.
    Vector3 center{0.0f};
    float radius = 0.35f;
    float suspensionDistance = 0.3f;  // travel, metres
    float spring = 30000.0f;          // N per metre of compression
    float damper = 4500.0f;           // N per m/s of compression speed
    float forwardFriction = 1.0f;     // grip multipliers on the ground's friction
    float sidewaysFriction = 1.0f;
    float wheelMass = 20.0f;
    // Height above the contact point at which the tyre forces act: higher means less roll.
    float forceAppPointDistance = 0.35f;
    // Inputs, set by the car.
    float motorTorque = 0.0f;  // N m, negative drives backwards
    float brakeTorque = 0.0f;  // N m
    float steerAngle = 0.0f;   // degrees about the body's up axis

    // Readings (from the last physics step).
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    float rpm() const { return rpm_; }
    // 0 fully extended .. 1 fully compressed.
    float compression() const { return travel() > 0.0f ? compression_ / travel() : 0.0f; }
    // Where the wheel's centre is and how it is turned (steer and spin).
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    float travel() const { return suspensionDistance > 0.0f ? suspensionDistance : 0.0f; }
    bool validSettings() const;
    void probe(WorldImpl& w);
    void countGrounded();
    void simulate(WorldImpl& w, float h);
    void applyPending();
    void finishStep();
    void forgetWorld() { registered_ = false; body_ = nullptr; }

    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> hitCollider_;
    float compression_ = 0.0f;  // metres
    float rpm_ = 0.0f;
    float spinAngle_ = 0.0f;  // degrees
    float lastSteer_ = 0.0f;
    Rigidbody* body_ = nullptr;
    Vector3 anchorLocal_{0.0f};  // suspension top in the body's centre-of-mass frame
    bool registered_ = false;
    bool warned_ = false;
    struct Push {
        Vector3 impulse, at;  // world impulse and its point relative to the centre of mass
    };
    std::vector<Push> pending_;
};

}  // namespace cc

#pragma once
// Small helpers that steer a body with torques and forces: turn a body to face a direction
// (RigidbodyLookAtBase and its kinds), pull a body that touched a trigger back on course for a
// while (RigidbodyCourseCorrector), and fly a body with the input axes (RigidbodyFloatingController).
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc {
class Rigidbody;
}

namespace cc::game {

class RigidbodyLookAtBase : public Component {
public:
    float force = 0.1f;
    // Torque turning `facing` towards the target: cross(facing, to) x angle in degrees x force.
    void LookAt(const Vector3& facingDirection, const Vector3& targetPosition, Rigidbody* rigid);
};

class RigidbodyKeepUpright : public RigidbodyLookAtBase {
public:
    Ref<Rigidbody> rigidtoaffect;
    void onUpdate() override;
};

class RigidbodyLookAtTarget : public RigidbodyLookAtBase {
public:
    Ref<Rigidbody> rigidtoaffect;
    Vector3 target{0.0f};
    void onUpdate() override;
};

class RigidbodyLookAtTransform : public RigidbodyLookAtBase {
public:
    Ref<Rigidbody> rigidtoaffect;
    Ref<SceneObject> target;
    void onCreate() override;
    void onUpdate() override;
};

class RigidbodyCourseCorrector : public Component {
public:
    float compensationForce = 4.0f;
    float correctiontime = 3.0f;
    float currenttime = 0.0f;
    Ref<Rigidbody> RigidToAffect;
    Ref<SceneObject> target;
    Ref<RigidbodyLookAtTransform> rigidbodyLookAtTransform;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onFixedUpdate() override;
};

class RigidbodyFloatingController : public Component {
public:
    float AdvanceForce = 200.0f;
    float SidestepForce = 200.0f;
    float JumpForce = 200.0f;
    float HoverThrottleDecay = 0.97f;
    float HoverMinThrottle = 0.5f;
    float hoverThrottle = 0.0f;
    Ref<Rigidbody> body;

    void onCreate() override;
    void onFixedUpdate() override;
};

}  // namespace cc::game

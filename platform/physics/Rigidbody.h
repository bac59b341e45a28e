#pragma once
// A moving body. It collides through the colliders on its object and its children, follows
// the physics each step (its object's transform is written back after the step) and picks up
// transforms moved by code before the next step. Non-finite input is rejected with a log line.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc {

struct BodyState;
struct WorldImpl;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);  // copies the settings and velocities
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);  // zero, negative or non-finite: rejected
    // Linear and angular drag: the velocity loses drag x dt of itself per step.
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    // A kinematic body is moved by code (transform, movePosition) and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world space
    void setAngularVelocity(const Vector3& w);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w);

    // Local-space centre of mass; computed from the colliders until set.
    Vector3 centerOfMass() const;
    void setCenterOfMass(const Vector3& local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: moves there during the next step (pushing what is in the way). Dynamic: placed
    // there before the next step, velocity kept.
    void movePosition(const Vector3& p);
    void moveRotation(const Quaternion& q);

    void addForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius` (measured to
    // the closest point of the body's colliders); upwardsModifier moves the centre of the blast
    // down by that much, so bodies are thrown upwards as well.
    void addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    Vector3 getPointVelocity(const Vector3& worldPoint) const;

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    BodyState* state() const { return state_.get(); }  // physics internals only

    // Pushes drag, gravity and sleep settings into the Bullet body (physics internals).
    void applySettings();

private:
    friend class PhysicsWorld;
    bool checkFinite(const Vector3& v, const char* what) const;
    void applyForce(const Vector3& f, const Vector3* point, ForceMode mode);
    void applyTorque(const Vector3& t, ForceMode mode);
    void rebuild(WorldImpl& w);
    void releaseBody(WorldImpl& w);
    void syncFromTransform(WorldImpl& w);
    void beginStep();
    void beginSubstep(WorldImpl& w, float fraction);
    void endSubstep();
    void endStep(WorldImpl& w);
    void refreshMass();
    void requestRebuild();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool comSet_ = false;
    Vector3 com_{0.0f};
    // Kept while the body is outside the world (and copied with it).
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    std::unique_ptr<BodyState> state_;
};

}  // namespace cc

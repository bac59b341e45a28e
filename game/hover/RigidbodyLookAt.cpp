/*
 * Steers rigid bodies through torques and forces instead of setting their rotation or velocity.
 * The look-at components differ only in the facing and target they pass to the shared LookAt each
 * frame. The course corrector borrows such a component for a limited time after the player enters
 * its trigger, and the floating controller turns input into forces relative to the camera.
 */
#include "game/hover/RigidbodyLookAt.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace cc::game {

void RigidbodyLookAtBase::LookAt(const Vector3& facing, const Vector3& targetPosition, Rigidbody* rigid) {
    if (!rigid) return;
    const Vector3 to = targetPosition - transform().position();
    if (glm::length(to) < 1e-6f || glm::length(facing) < 1e-6f) return;
    // The offset is not normalized, so torque grows with distance as well as angle: facing (0,0,1)
    // with the target at offset (10,0,0) gives 10 x 90 x 0.1 = 90 about the up axis.
    rigid->addTorque(glm::cross(facing, to) * Vec::angle(facing, to) * force);
}

void RigidbodyKeepUpright::onUpdate() {
    // Aiming at a point 10 above itself keeps that distance constant, so the torque depends only
    // on the tilt and force.
    LookAt(transform().up(), transform().position() + Vector3(0, 10, 0), rigidtoaffect.get());
}

void RigidbodyLookAtTarget::onUpdate() { LookAt(transform().forward(), target, rigidtoaffect.get()); }

void RigidbodyLookAtTransform::onCreate() {
    if (!rigidtoaffect) rigidtoaffect = getComponent<Rigidbody>();
}

void RigidbodyLookAtTransform::onUpdate() {
    if (!target || !rigidtoaffect) return;
    LookAt(transform().forward(), target->transform().position(), rigidtoaffect.get());
}

void RigidbodyCourseCorrector::onStart() { currenttime = correctiontime; }

void RigidbodyCourseCorrector::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    // The timer is not restarted here, so entering again during a correction does not prolong it.
    RigidToAffect = other.transform().root().sceneObject().getComponent<Rigidbody>();
    if (rigidbodyLookAtTransform) rigidbodyLookAtTransform->target = target;
}

void RigidbodyCourseCorrector::onFixedUpdate() {
    Rigidbody* body = RigidToAffect.get();
    if (!body) return;
    if (currenttime > 0.0f) {
        currenttime -= Time::deltaTime();
        RigidbodyLookAtTransform* look = rigidbodyLookAtTransform.get();
        // With no target at all the aim is this object's own position; dir is then zero and the
        // force only opposes the motion.
        const Vector3 aim = look && look->target ? look->target->transform().position()
                                                 : (target ? target->transform().position() : transform().position());
        Vector3 dir = aim - transform().position();
        if (glm::length(dir) > 1e-6f) dir = glm::normalize(dir);
        if (look && target) look->LookAt(dir, target->transform().position(), body);
        Vector3 v = body->velocity();
        if (glm::length(v) > 1e-6f) v = glm::normalize(v);
        // Vanishes once the body moves along dir. With dir (0,0,1), motion along (1,0,0) and force
        // 4 it is (-4,0,4).
        body->addForce((dir - v) * compensationForce);
        return;
    }
    // Time is up: release the body and the borrowed target, and refill the timer for the next
    // entry.
    if (rigidbodyLookAtTransform) rigidbodyLookAtTransform->target = nullptr;
    RigidToAffect = nullptr;
    currenttime = correctiontime;
}

void RigidbodyFloatingController::onCreate() {
    if (!body) body = getComponent<Rigidbody>();
}

void RigidbodyFloatingController::onFixedUpdate() {
    // Eases towards 1 while Space is held and back down to the minimum when released: 0.5 becomes
    // 0.5 x 0.97 + 0.03 = 0.515 after one held step.
    hoverThrottle = std::max(hoverThrottle * HoverThrottleDecay + (1.0f - HoverThrottleDecay) *
                                                                      (Input::getKey(KeyCode::Space) ? 1.0f : 0.0f),
                             HoverMinThrottle);
    Rigidbody* b = body.get();
    if (!b) return;
    Vector3 fwd(0, 0, 1), right(1, 0, 0), up(0, 1, 0);
    if (Camera* cam = Camera::main()) {
        fwd = cam->transform().forward();
        right = cam->transform().right();
        up = cam->transform().up();
    }
    b->addForce(fwd * Input::getAxis("Vertical") * AdvanceForce + right * Input::getAxis("Horizontal") * SidestepForce +
                up * hoverThrottle * JumpForce);
}

}  // namespace cc::game

/*
 * Splits the chase between two updates. The physics step reads the car's motion and sets the
 * wanted yaw and the field of view; the late update eases the camera towards that yaw and the
 * car's height. Both the opening shot and the late update end in place, which keeps the view clear
 * and aims it.
 */
#include "game/props/CarCamScript.h"

#include <algorithm>

#include "platform/core/Value.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace cc::game {

CarCamScript::CarCamScript() { on("SetCameraTarget", &CarCamScript::SetCameraTarget); }

void CarCamScript::SetCameraTarget(const Value& target) {
    if (SceneObject* o = target.as<SceneObject>()) car = o;
}

void CarCamScript::onStart() {
    SceneObject* target = car.get();
    if (!target) return;
    // The race opens behind the car, not with a swoop from wherever the scene put the camera.
    const Transform& t = target->transform();
    rotationVector.y = t.eulerAngles().y;
    Vector3 p = t.position() - Quat::Euler(0.0f, rotationVector.y, 0.0f) * Vector3(0, 0, 1) * distance;
    p.y = t.position().y + height;
    // reach_ is still negative here, so the first placement takes the full free distance and needs
    // no time step.
    place(p, 0.0f);
}

void CarCamScript::onFixedUpdate() {
    SceneObject* target = car.get();
    if (!target) return;
    const Transform& t = target->transform();
    const Rigidbody* body = target->getComponent<Rigidbody>();
    const Vector3 velocity = body ? body->velocity() : Vector3(0.0f);
    const float forward = glm::dot(t.inverseTransformDirection(velocity), Vector3(0, 0, 1));
    // The -0.5 threshold stops small backward drift from flipping the view. Reversing at 2 with a
    // car yaw of 90 asks for 270.
    rotationVector.y = t.eulerAngles().y + (rotate && forward < -0.5f ? 180.0f : 0.0f);
    // With the defaults a speed of 40 gives 80 degrees and 60 reaches the limit of 90. The inner
    // max keeps the clamp's upper bound from falling below its lower one.
    if (auto* cam = getComponent<Camera>())
        cam->fieldOfView = std::clamp(DefaultFOV + glm::length(velocity) * zoomRacio, 1.0f, std::max(maxFOV, 1.0f));
}

void CarCamScript::onLateUpdate() {
    SceneObject* target = car.get();
    if (!target) return;
    const float dt = Time::deltaTime();
    const Transform& cam = transform();
    const Vector3 carPos = target->transform().position();
    const float yaw = Mathf::LerpAngle(cam.eulerAngles().y, rotationVector.y, rotationDamping * dt);
    const float y = Mathf::Lerp(cam.position().y, carPos.y + height, heightDamping * dt);
    Vector3 p = carPos - Quat::Euler(0.0f, yaw, 0.0f) * Vector3(0, 0, 1) * distance;
    p.y = y;
    place(p, dt);
}

// Needs a car: it is used without a test here, and both callers check it first.
void CarCamScript::place(const Vector3& wanted, float dt) {
    SceneObject* target = car.get();
    const Vector3 carPos = target->transform().position();
    const Vector3 focus = carPos + Vector3(0, focusHeight, 0);
    const Vector3 clear = clearance.place(focus, wanted, target->getComponent<Rigidbody>());
    const Vector3 along = clear - focus;
    const float free = glm::length(along);
    // In front of an obstacle at once; back out smoothly once it has passed.
    reach_ = reach_ < 0.0f || free < reach_ ? free : std::min(free, reach_ + recoverSpeed * dt);
    // With reach_ 3, 6 free and a step of 0.02 s, reach_ grows to 3.08 and the camera sits that
    // far along the line. A near-zero length skips the division.
    Vector3 p = free > 1e-4f ? focus + along * (reach_ / free) : clear;
    if (!Vec::isFinite(p)) return;
    Transform& cam = transform();
    cam.setPosition(p);
    // It looks at the car's body (the focus), so being pulled in along that line never turns the view.
    if (glm::length(focus - p) > 1e-4f) cam.lookAt(focus);
}

}  // namespace cc::game

#include "game/props/CarCamScript.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace cc::game {

void CarCamScript::onFixedUpdate() {
    SceneObject* target = car.get();
    if (!target) return;
    const Transform& t = target->transform();
    const Rigidbody* body = target->getComponent<Rigidbody>();
    const Vector3 velocity = body ? body->velocity() : Vector3(0.0f);
    const float forward = glm::dot(t.inverseTransformDirection(velocity), Vector3(0, 0, 1));
    rotationVector.y = t.eulerAngles().y + (rotate && forward < -0.5f ? 180.0f : 0.0f);
    if (auto* cam = getComponent<Camera>())
        cam->fieldOfView = std::clamp(DefaultFOV + glm::length(velocity) * zoomRacio, 1.0f, std::max(maxFOV, 1.0f));
}

void CarCamScript::onLateUpdate() {
    SceneObject* target = car.get();
    if (!target) return;
    const float dt = Time::deltaTime();
    Transform& cam = transform();
    const Vector3 carPos = target->transform().position();
    const float yaw = Mathf::LerpAngle(cam.eulerAngles().y, rotationVector.y, rotationDamping * dt);
    const float y = Mathf::Lerp(cam.position().y, carPos.y + height, heightDamping * dt);
    Vector3 p = carPos - Quat::Euler(0.0f, yaw, 0.0f) * Vector3(0, 0, 1) * distance;
    p.y = y;
    cam.setPosition(p);
    cam.lookAt(carPos);
}

}  // namespace cc::game

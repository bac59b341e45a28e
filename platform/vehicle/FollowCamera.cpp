/*
 * Keeps a camera behind its target with smoothed turning and height. onLateUpdate blends the
 * camera's current yaw and height towards the target's, and place() turns them into a position and
 * aim; snap() skips the blending.
 */
#include "platform/vehicle/FollowCamera.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc {

void FollowCamera::place(float yaw, float y) {
    Transform* t = target.get();
    if (!t) return;
    Vector3 tp = t->position();
    Vector3 back = Quat::Euler(0.0f, yaw, 0.0f) * Vector3(0, 0, -1);
    float d = std::isfinite(distance) ? distance : 7.0f;
    Vector3 p = tp + back * d;
    p.y = y;
    if (!Vec::isFinite(p)) return;
    transform().setPosition(p);
    Vector3 aim = tp + Vector3(0, std::isfinite(lookAtHeight) ? lookAtHeight : 0.0f, 0);
    if (Vec::distance(aim, p) > 1e-4f) transform().lookAt(aim);
}

void FollowCamera::snap() {
    Transform* t = target.get();
    if (!t) return;
    place(t->eulerAngles().y, t->position().y + height);
}

void FollowCamera::onLateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    float dt = Time::deltaTime();
    float wantedYaw = t->eulerAngles().y;
    float wantedY = t->position().y + height;
    // The camera's own transform is the stored state. LerpAngle takes the short way, so 350 to 10
    // degrees passes through 0.
    float yaw = Mathf::LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    float y = Mathf::Lerp(transform().position().y, wantedY, heightDamping * dt);
    place(yaw, y);
}

}  // namespace cc

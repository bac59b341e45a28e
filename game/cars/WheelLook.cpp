#include "game/cars/WheelLook.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/WheelCollider.h"

namespace cc::game {

void WheelLook::onUpdate() {
    const WheelCollider* w = wheel.get();
    if (!w) return;
    // Revolutions per minute to degrees this frame; kept in one turn so it never loses precision.
    rolled_ = std::fmod(rolled_ + w->rpm() * 6.0f * Time::deltaTime(), 360.0f);
    transform().setLocalRotation(Quat::Euler(0.0f, steers ? w->steerAngle : 0.0f, 0.0f) * Quat::Euler(rolled_, 0.0f, 0.0f));
}

}  // namespace cc::game

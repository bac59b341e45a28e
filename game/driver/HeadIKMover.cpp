/*
 * Sets the look-at target's local x from the steering, limited to 2 either way, and keeps y and z.
 * The hover race value takes precedence; without it or a car the target stays put.
 */
#include "game/driver/HeadIKMover.h"

#include <algorithm>

#include "game/level/RaceCar.h"
#include "platform/engine/SceneObject.h"

namespace cc::game {

void HeadIKMover::onUpdate() {
    SceneObject* target = HeadIKTarget ? HeadIKTarget.get() : &sceneObject();
    float x = 0.0f;
    if (hoverrace) x = std::clamp(playercontrolSteer, -2.0f, 2.0f);
    else if (carcontrol) x = std::clamp(carcontrol->steerAngle * carcontrol->appliedSteer, -2.0f, 2.0f);
    else return;
    Vector3 p = target->transform().localPosition();
    p.x = x;
    target->transform().setLocalPosition(p);
}

}  // namespace cc::game

/*
 * Each frame sets the wheels' local rotation from the player's speed and steering; without a
 * player they keep their last pose.
 */
#include "game/hover/SpaceCarWheels.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "spaceracer/RunPlayer.h"

namespace cc::game {

void SpaceCarWheels::onUpdate() {
    const spaceracer::RunPlayer* p = playercontrol.get();
    if (!p) return;
    // The clamped speed itself serves as the angle: 25 gives 18, and a steady speed holds a steady
    // angle.
    const float roll = std::clamp(p->speed, -18.0f, 18.0f);
    auto turn = [&](const std::vector<Ref<SceneObject>>& wheels, float side) {
        for (const Ref<SceneObject>& w : wheels) {
            if (!w) continue;
            const float y = w->transform().localRotation().y;  // as the car's settings expect
            w->transform().setLocalRotation(Quat::Euler(roll, y, p->Steer() * -3.0f + side));
        }
    };
    turn(LeftWheels, 90.0f);
    turn(RightWheels, -90.0f);
}

}  // namespace cc::game

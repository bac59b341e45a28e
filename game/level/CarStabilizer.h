#pragma once
// Keeps the car upright in the air: it predicts where the up axis is heading from the angular
// velocity and pushes it back towards world up.
#include "game/level/RaceCar.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class CarStabilizer : public Component {
public:
    float stability = 0.3f;
    float speed = 2.0f;
    Ref<RaceCar> carbody;
    Ref<RaceCar> carcontrol;
    Vector3 predictedUp{0, 1, 0};

    void onStart() override;
    void onFixedUpdate() override;
};

}  // namespace cc::game

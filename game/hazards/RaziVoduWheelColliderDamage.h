#pragma once
// On each wheel of the player's car: while the wheel stands on an object tagged `tagtoaffect`
// and presses on it (a suspension force of at least 1 N), that object's CarDamageHandler takes
// damage. The wreck itself decides how often it accepts a hit.
#include <string>

#include "platform/engine/Component.h"

namespace cc {
class WheelCollider;
}

namespace cc::game {

class RaziVoduWheelColliderDamage : public Component {
public:
    std::string tagtoaffect = "demolition";
    Ref<WheelCollider> wheel;
    bool doingDamage = false;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace cc::game

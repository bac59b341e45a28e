#pragma once
// Turns the garage's car slowly on its stand.
#include "platform/engine/Component.h"

namespace cc::game {

class CarTurntable : public Component {
public:
    float degreesPerSecond = 30.0f;
    void onUpdate() override;
};

}  // namespace cc::game

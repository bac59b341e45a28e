#pragma once
// Turns its object by `speed` degrees a second, stepped by the update manager.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::game {

class AutoRotate : public Component {
public:
    Vector3 speed{0.0f, 40.0f, 0.0f};

    void onEnable() override;
    void onDisable() override;
};

}  // namespace cc::game

#pragma once
// A car model's wheel that turns with the physics wheel it stands for: it rolls at that wheel's
// rate and, on a steered axle, turns by its steering angle, while keeping the place and size
// the model gives it (the physics wheels sit where the car's handling needs them).
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class WheelCollider;
}

namespace cc::game {

class WheelLook : public Component {
public:
    Ref<WheelCollider> wheel;
    bool steers = false;

    void onUpdate() override;
    // Degrees rolled so far.
    float rolled() const { return rolled_; }

private:
    float rolled_ = 0.0f;
};

}  // namespace cc::game

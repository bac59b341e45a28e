#pragma once
// Slides the driver's look-at target sideways with the steering, so the baby looks into the bend.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class RaceCar;

class HeadIKMover : public Component {
public:
    Ref<SceneObject> HeadIKTarget;  // this object when unset
    Ref<RaceCar> carcontrol;
    // In the hover race the run's player control writes its steer here.
    float playercontrolSteer = 0.0f;
    bool hoverrace = false;

    void onUpdate() override;
};

}  // namespace cc::game

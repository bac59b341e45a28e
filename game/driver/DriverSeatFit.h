#pragma once
// Puts the driver's hand IK points on the steering wheel of whichever car model is shown (the
// models' wheels sit in different places), when the model changes.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class RaziVoduIK;

class DriverSeatFit : public Component {
public:
    Ref<SceneObject> car;  // its shown model carries a "SteeringWheel" point
    Ref<SceneObject> leftHand, rightHand;
    Ref<RaziVoduIK> poses;  // its rest pose follows the hands
    // The right hand's grip in the wheel's space; the left mirrors X.
    Vector3 grip{0.14f, -0.03f, -0.05f};

    void onUpdate() override;

private:
    Ref<SceneObject> fittedTo_;
};

}  // namespace cc::game

#pragma once
// Fits the driver to whichever car model is shown, when the model changes: the seat onto the
// model's "Seat" point (the garage does not move it; a race moves it to the same point) and the
// hand IK points onto its "SteeringWheel" (the models' wheels sit in different places).
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class RaziVoduIK;

class DriverSeatFit : public Component {
public:
    Ref<SceneObject> car;  // its shown model carries "Seat" and "SteeringWheel" points
    Ref<SceneObject> seat;
    Ref<SceneObject> leftHand, rightHand;
    Ref<RaziVoduIK> poses;  // its rest pose follows the hands
    // The right hand's grip in the wheel's space; the left mirrors X.
    Vector3 grip{0.14f, -0.03f, -0.05f};

    void onUpdate() override;

private:
    Ref<SceneObject> fittedTo_;
};

}  // namespace cc::game

#pragma once
// The chase camera: it swings behind the car (in front of it while the car reverses, with
// `rotate`), follows its height with a lag, stays `distance` behind and looks at it, and widens
// its view with the car's speed up to `maxFOV` (a fast car never turns the view inside out).
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class CarCamScript : public Component {
public:
    Ref<SceneObject> car;
    float distance = 6.4f;
    float height = 1.4f;
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;
    float zoomRacio = 0.5f;
    float DefaultFOV = 60.0f;
    float maxFOV = 90.0f;
    bool rotate = true;
    Vector3 rotationVector{0.0f};  // the wanted yaw, as Euler angles

    void onFixedUpdate() override;
    void onLateUpdate() override;
};

}  // namespace cc::game

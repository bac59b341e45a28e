#pragma once
// The chase camera: it swings behind the car (in front of it while the car reverses, with
// `rotate`), follows its height with a lag, stays `distance` behind and looks at it, and widens
// its view with the car's speed up to `maxFOV` (a fast car never turns the view inside out).
// It starts right behind the car, never sits inside a wall, a hill or the sea (`clearance`:
// pulled in at once in front of what is in the way, it backs out again at `recoverSpeed`), and
// takes "SetCameraTarget" (a scene object) to follow something else, as the game does with a
// splash.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/vehicle/CameraClearance.h"

namespace cc {
class Value;
}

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
    CameraClearance clearance;
    float focusHeight = 1.0f;   // the point above the car's origin it looks at (its body)
    float recoverSpeed = 4.0f;  // m/s back out to the wanted place

    CarCamScript();
    void SetCameraTarget(const Value& target);
    void onStart() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;

private:
    void place(const Vector3& wanted, float dt);
    float reach_ = -1.0f;  // how far from the focus the camera is now (-1: not placed yet)
};

}  // namespace cc::game

#pragma once
// The player car as the level sees it: the vehicle controller's settings and switches and its
// body's motion. A car binding (the vehicle package, or a simple stand-in where none is built)
// derives from it, reads the settings each step and keeps the readings current.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::game {

enum class ControllerType { Keyboard, Mobile };

class RaceCar : public Component {
public:
    // Controller settings.
    ControllerType controllerType = ControllerType::Keyboard;
    bool steerWithWheel = false;
    bool steerWithAccelerometer = false;
    float gyroSensitivity = 1.0f;
    bool canControl = false;
    float antiRollFrontHorizontal = 5000.0f;
    float antiRollRearHorizontal = 5000.0f;
    float skidMarkWidth = 0.5f;

    // The player's inputs (pedals, wheel, keys, tilt end up here): -1..1.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;

    // Readings and body.
    float speed = 0.0f;  // speed reading, km/h
    int currentGear = 0;       // -1 reverse, 0 standing, 1.. forward
    float steerAngle = 35.0f;  // full-lock wheel angle, degrees
    float appliedSteer = 0.0f;  // the steer the controller got last step (keys, wheel or tilt), -1..1
    bool grounded = true;
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    int driverResets = 0;

    virtual void resetDriver() { ++driverResets; }
    // Applied over the next physics step.
    virtual void addTorque(const Vector3& torque) { pendingTorque += torque; }
    Vector3 pendingTorque{0.0f};
};

}  // namespace cc::game

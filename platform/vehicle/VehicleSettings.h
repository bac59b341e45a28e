#pragma once
// Settings shared by every car of the running engine: how the player steers, and the state of
// the on-screen controls (pedals, handbrake button, steering wheel) that the touch UI writes.
namespace cc {

enum class ControllerType { Keyboard = 0, Mobile = 1 };

struct VehicleSettings {
    ControllerType controllerType = ControllerType::Keyboard;
    // Mobile steering: the on-screen wheel, or tilting the device (accelerometer X).
    bool useSteeringWheelForSteering = false;
    bool useAccelerometerForSteering = false;
    float gyroSensitivity = 1.0f;

    // On-screen controls, 0..1 (the steering wheel -1..1), written by the touch UI.
    float gasPedal = 0.0f;
    float brakePedal = 0.0f;
    float handbrakeButton = 0.0f;
    float steeringWheelInput = 0.0f;

    // The running engine's settings (fresh for every engine).
    static VehicleSettings& instance();
};

}  // namespace cc

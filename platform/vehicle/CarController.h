#pragma once
// The car: engine with gears, brakes and handbrake, speed-sensitive steering from the keyboard,
// the on-screen wheel or the accelerometer, boost, anti-roll bars, and readings the game shows
// (speed in km/h, engine rpm, gear, grounded). Tuned for young players: a low centre of mass,
// soft torque build-up, strong anti-roll and grip that holds a parked car still.
#include <array>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class Rigidbody;
class WheelCollider;
class SkidMarkManager;

enum class WheelDrive { Front = 0, Rear = 1, All = 2 };

class CarController : public Component {
public:
    // Wheels (set when the car is built) and, optionally, the models that show them.
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    Ref<Transform> frontLeftWheelModel, frontRightWheelModel, rearLeftWheelModel, rearRightWheelModel;
    WheelDrive wheelDrive = WheelDrive::All;
    // The wheels in one order, front left, front right, rear left, rear right (null where one is
    // missing), and their models in the same order.
    static constexpr int kWheelCount = 4;
    static constexpr bool isFrontWheel(int index) { return index < 2; }
    std::array<WheelCollider*, kWheelCount> wheels() const;
    std::array<Transform*, kWheelCount> wheelModels() const;

    // Engine and gears.
    float engineTorque = 2500.0f;  // N m at the wheels in first gear
    float maxEngineRPM = 7000.0f;
    float minEngineRPM = 1000.0f;
    int totalGears = 5;
    float maxSpeed = 160.0f;        // km/h
    float maxReverseSpeed = 25.0f;  // km/h
    // Brakes.
    float brakeTorque = 3000.0f;      // N m per wheel at full brake
    float handbrakeTorque = 6000.0f;  // N m per rear wheel
    // Steering: full lock at rest, narrowing to highSpeedSteerAngle at highSpeedSteerAngleAtSpeed.
    float steerAngle = 25.0f;
    float highSpeedSteerAngle = 10.0f;
    float highSpeedSteerAngleAtSpeed = 120.0f;  // km/h
    float steerSpeed = 4.0f;                    // how fast the wheels reach the wanted angle (1/s)
    // Anti-roll bars: N per unit of compression difference between left and right.
    float antiRollFrontHorizontal = 8000.0f;
    float antiRollRearHorizontal = 8000.0f;
    // Down force per (m/s) of speed, keeps a fast car on the track.
    float downForce = 10.0f;
    // In the air the car levels itself (turn rate per radian of tilt, 1/s^2) and its spin is
    // damped (1/s): jumps land on the wheels. 0 switches either off.
    float airStability = 15.0f;
    float airSpinDamping = 3.0f;
    // Tricks in the air: the wheel spins the car about its own up axis (a screw) and the brake
    // lifts its nose (a back flip), towards airTrickSpin at full input (rad/s), gaining at most
    // airTrickAcceleration (rad/s^2). The gas does nothing there, so a jump taken at full
    // throttle flies straight. 0 switches tricks off.
    float airTrickSpin = 11.0f;
    float airTrickAcceleration = 40.0f;
    // Springs follow the body's mass (soft, well damped) unless switched off.
    bool autoSuspension = true;

    // Control.
    bool canControl = true;
    // With external inputs the fields below are set by code (an autopilot) instead of input.
    bool externalInputs = false;
    float gasInput = 0.0f;        // 0..1
    float brakeInput = 0.0f;      // 0..1; held at rest it drives backwards
    float steerInput = 0.0f;      // -1..1
    float handbrakeInput = 0.0f;  // 0..1
    float boostInput = 1.0f;      // engine torque multiplier while boosting

    // Readings (speed may be set: the game zeroes it while the car is parked).
    float speed = 0.0f;  // km/h
    float engineRPM = 0.0f;
    int currentGear = 0;  // -1 reverse, 0 standing, 1..totalGears forward
    bool isGrounded = false;
    bool allWheelsGrounded() const;
    // Angle between where the car points and where it travels, over the car's ground plane:
    // 0 driving straight, 180 going backwards; 0 below walking pace, where it means nothing.
    float slipAngle() const;
    // Puts the driver back to a calm start: inputs, engine and gear cleared, wheels released.
    void resetDriver();
    // Called by resetDriver (the driver figure hooks in here).
    std::function<void()> onResetDriver;

    Rigidbody* body() const;

    void onCreate() override;
    void onFixedUpdate() override;

private:
    void applyAirTricks(Rigidbody& rb);

public:
    void onUpdate() override;

private:
    void readInputs();
    void applyDrive(float dt);
    void applyAntiRoll(WheelCollider* left, WheelCollider* right, float stiffness);
    void tuneSuspension();
    void leaveSkidMarks();

    Ref<Rigidbody> body_;
    Ref<SkidMarkManager> skids_;
    float skidLookup_ = 0.0f;
    float driveTorque_ = 0.0f;  // ramps towards the wanted torque
    float steer_ = 0.0f;        // current wheel angle
    float tunedMass_ = -1.0f;
    bool reversing_ = false;
    int skidStrip_[4] = {-1, -1, -1, -1};
};

}  // namespace cc

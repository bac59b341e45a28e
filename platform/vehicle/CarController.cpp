/*
 * Turns pedal and steering input into wheel torques, steering angles and body forces on every
 * physics step, and publishes speed, rpm and gear as readings. onFixedUpdate runs the chain:
 * springs are matched to the body's mass, inputs are gathered and limited, applyDrive works out
 * gear, torque and steering, and sliding wheels then leave marks. Between steps driveTorque_,
 * steer_, engineRPM and reversing_ carry the smoothed state that resetDriver clears. onUpdate
 * moves the visible wheel models. A missing wheel is null and gets skipped, and per-wheel code
 * relies on the order that wheels() gives.
 */
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/SkidMarkManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace cc {

namespace {
constexpr float kMsToKmh = 3.6f;
// Sideways sliding (m/s) and wheel spin above which a tyre leaves a mark.
constexpr float kSkidSideSpeed = 2.5f;
constexpr float kSkidSpin = 0.4f;

// The finite check comes first because std::clamp hands NaN straight back. An infinite value also
// becomes 0, not the nearer limit.
float clampInput(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

void CarController::onCreate() { body_ = sceneObject().getComponent<Rigidbody>(); }

// Falls back to a fresh lookup while the cached reference is empty, for instance before onCreate
// has run. The result is not stored, since the method is const, and it can be null, so callers
// check it.
Rigidbody* CarController::body() const {
    if (Rigidbody* b = body_.get()) return b;
    return sceneObject().getComponent<Rigidbody>();
}

std::array<WheelCollider*, CarController::kWheelCount> CarController::wheels() const {
    return {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()};
}

std::array<Transform*, CarController::kWheelCount> CarController::wheelModels() const {
    return {frontLeftWheelModel.get(), frontRightWheelModel.get(), rearLeftWheelModel.get(), rearRightWheelModel.get()};
}

// Missing wheels are left out of the comparison, and a car with no wheels at all counts as not
// grounded. The isGrounded field is looser: one touching wheel sets it.
bool CarController::allWheelsGrounded() const {
    int n = 0, grounded = 0;
    for (WheelCollider* wc : wheels())
        if (wc) {
            ++n;
            if (wc->isGrounded()) ++grounded;
        }
    return n > 0 && grounded == n;
}

// Removes the part along the car's up axis from both velocity and forward direction, then takes
// the angle between what is left. Moving 10 m/s forward and 10 m/s sideways gives 45 degrees.
float CarController::slipAngle() const {
    const Rigidbody* rb = body();
    if (!rb) return 0.0f;
    const Vector3 up = rb->transform().up();
    const Vector3 v = rb->velocity() - up * Vec::dot(rb->velocity(), up);
    const Vector3 f = rb->transform().forward() - up * Vec::dot(rb->transform().forward(), up);
    const float vl = Vec::magnitude(v), fl = Vec::magnitude(f);
    if (vl < 1.0f || fl < 1e-4f) return 0.0f;
    // Rounding can push the cosine slightly past 1, and acos would then return NaN.
    const float c = std::clamp(Vec::dot(v, f) / (vl * fl), -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

// Clears the smoothed state along with the inputs, otherwise leftover torque or steering would act
// on the next step. boostInput, speed and the suspension tuning are kept. The hook runs last, so
// it sees the car already reset.
void CarController::resetDriver() {
    gasInput = brakeInput = steerInput = handbrakeInput = 0.0f;
    driveTorque_ = 0.0f;
    steer_ = 0.0f;
    reversing_ = false;
    currentGear = 0;
    engineRPM = minEngineRPM;
    for (WheelCollider* wc : wheels())
        if (wc) {
            wc->motorTorque = 0.0f;
            wc->brakeTorque = 0.0f;
            wc->steerAngle = 0.0f;
        }
    // The next mark of each wheel starts a new strip, so no mark is drawn from the old place to
    // the new one.
    for (int& s : skidStrip_) s = -1;
    if (onResetDriver) onResetDriver();
}

void CarController::readInputs() {
    // This wins over externalInputs too: an autopilot cannot drive a car whose canControl is off.
    if (!canControl) {
        gasInput = 0.0f;
        brakeInput = 0.0f;
        steerInput = 0.0f;
        // A car that may not be driven is parked.
        handbrakeInput = 1.0f;
        return;
    }
    if (!externalInputs) {
        const VehicleSettings& s = VehicleSettings::instance();
        if (s.controllerType == ControllerType::Keyboard) {
            float v = Input::getAxis("Vertical");
            // One axis serves both pedals: -0.4 gives gas 0 and brake 0.4.
            gasInput = std::max(0.0f, v);
            brakeInput = std::max(0.0f, -v);
            steerInput = Input::getAxis("Horizontal");
            handbrakeInput = Input::getKey(KeyCode::Space) ? 1.0f : 0.0f;
        } else {
            gasInput = s.gasPedal;
            brakeInput = s.brakePedal;
            handbrakeInput = s.handbrakeButton;
            if (s.useAccelerometerForSteering) steerInput = Input::acceleration().x * s.gyroSensitivity;
            else steerInput = s.steeringWheelInput;
        }
    }
    // Runs for external inputs as well, so the rest of the step can count on finite values within
    // these ranges.
    gasInput = clampInput(gasInput, 0.0f, 1.0f);
    brakeInput = clampInput(brakeInput, 0.0f, 1.0f);
    steerInput = clampInput(steerInput, -1.0f, 1.0f);
    handbrakeInput = clampInput(handbrakeInput, 0.0f, 1.0f);
    // A bad boost falls back to 1, meaning normal torque. Zero is accepted and cuts the forward
    // drive.
    if (!std::isfinite(boostInput) || boostInput < 0.0f) boostInput = 1.0f;
}

void CarController::tuneSuspension() {
    Rigidbody* rb = body();
    // Tuning happens once per mass value, so springs changed elsewhere keep their values until the
    // mass changes.
    if (!autoSuspension || !rb || rb->mass() == tunedMass_) return;
    tunedMass_ = rb->mass();
    int n = 0;
    for (WheelCollider* wc : wheels())
        if (wc) ++n;
    if (n == 0) return;
    // About 1.5 Hz with 80 % of critical damping: soft enough for bumps, no wobble at rest.
    float share = tunedMass_ / static_cast<float>(n);
    float omega = 2.0f * 3.14159265f * 1.5f;
    // Spring rate from k = m * omega^2 for the mass one wheel carries. A 1200 kg body on four
    // wheels gives a share of 300 kg, k of about 26650 N/m and a damper of about 4520 N s/m.
    float k = share * omega * omega;
    float c = 2.0f * 0.8f * std::sqrt(k * share);
    for (WheelCollider* wc : wheels())
        if (wc) {
            wc->spring = k;
            wc->damper = c;
        }
}

// Pushes the compressed side up and the extended side down by the same amount, which resists roll.
// With compression 0.6 on the left and 0.2 on the right, the extensions are 0.4 and 0.8, so at
// stiffness 8000 the force is -3200: up on the left, down on the right.
void CarController::applyAntiRoll(WheelCollider* left, WheelCollider* right, float stiffness) {
    Rigidbody* rb = body();
    // Writing the test as !(stiffness > 0) also rejects NaN, which a plain <= 0 would let through.
    if (!left || !right || !rb || !(stiffness > 0.0f) || !std::isfinite(stiffness)) return;
    bool gl = left->isGrounded(), gr = right->isGrounded();
    if (!gl && !gr) return;
    // Extension 0 (compressed) .. 1 (hanging): the bar pushes the lighter side down.
    float el = gl ? 1.0f - left->compression() : 1.0f;
    float er = gr ? 1.0f - right->compression() : 1.0f;
    float force = (el - er) * stiffness;
    Vector3 up = rb->transform().up();
    Vector3 pl, pr;
    Quaternion q;
    left->getWorldPose(pl, q);
    right->getWorldPose(pr, q);
    // A wheel in the air counts as fully extended in the difference but receives no force itself,
    // as it has no ground contact there.
    if (gl) rb->addForceAtPosition(-up * force, pl);
    if (gr) rb->addForceAtPosition(up * force, pr);
}

// Works in km/h for gears and limits but keeps v in m/s for the down force. The order matters: the
// reversing decision picks the meaning of the pedals, that gives wanted torque and brake, and
// these are smoothed before being handed to the wheels.
void CarController::applyDrive(float dt) {
    Rigidbody* rb = body();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    const Vector3 fwd = rb->transform().forward();
    const float forwardSpeed = Vec::dot(v, fwd) * kMsToKmh;
    speed = Vec::magnitude(v) * kMsToKmh;

    // Brake held at (almost) rest drives backwards; gas ends reversing.
    if (brakeInput > 0.1f && forwardSpeed < 1.0f && gasInput < 0.1f) reversing_ = true;
    // While the car still rolls back faster than 1 km/h the gas does not end reversing; it acts as
    // the brake until the car has slowed.
    if (gasInput > 0.1f && forwardSpeed > -1.0f) reversing_ = false;
    // Releasing the brake pedal ends reversing once the car has nearly stopped, so reverse gear
    // stays shown while it coasts backwards.
    if (reversing_ && brakeInput < 0.1f && forwardSpeed > -0.5f) reversing_ = false;

    const int gears = std::max(1, totalGears);
    const float top = std::max(1.0f, maxSpeed);
    float wanted = 0.0f;
    float brake = 0.0f;
    if (reversing_) {
        currentGear = -1;
        // Fades reverse torque out over the last 3 km/h: with a limit of 25, rolling back at 23.5
        // leaves half.
        float limiter = std::clamp((maxReverseSpeed + forwardSpeed) / 3.0f, 0.0f, 1.0f);
        wanted = -engineTorque * 0.6f * brakeInput * limiter;
        brake = gasInput * brakeTorque;
        engineRPM = minEngineRPM + (maxEngineRPM - minEngineRPM) * std::clamp(-forwardSpeed / std::max(1.0f, maxReverseSpeed), 0.0f, 1.0f);
    } else {
        float s = std::max(0.0f, forwardSpeed);
        float band = top / static_cast<float>(gears);
        // Splits the speed range evenly among the gears. At 160 km/h and 5 gears a band is 32, so
        // 70 km/h gives gear 3, and the rpm aims at 6/32 of the way from minimum to maximum. The
        // clamp keeps speeds beyond the top in the last gear.
        int g = std::clamp(static_cast<int>(s / band) + 1, 1, gears);
        // Gear 0 is for display and the idle rpm; the torque below still uses g, which is 1 at
        // rest, so the car can pull away.
        currentGear = (s < 0.5f && gasInput < 0.05f) ? 0 : g;
        float frac = std::clamp((s - band * static_cast<float>(g - 1)) / band, 0.0f, 1.0f);
        float targetRpm = minEngineRPM + (maxEngineRPM - minEngineRPM) * (currentGear == 0 ? gasInput * 0.3f : frac);
        engineRPM += (targetRpm - engineRPM) * std::min(1.0f, 8.0f * dt);
        // Each gear pulls a little less; the last few km/h before the top speed fade out.
        float gearFactor = gears > 1 ? 1.0f - 0.35f * static_cast<float>(g - 1) / static_cast<float>(gears - 1) : 1.0f;
        // For a top speed of 160 the fade covers 4.2 km/h, so 157.9 leaves half the torque.
        float limiter = std::clamp((top - s) / (0.02f * top + 1.0f), 0.0f, 1.0f);
        wanted = engineTorque * gasInput * gearFactor * std::max(0.0f, boostInput) * limiter;
        brake = brakeInput * brakeTorque;
        // Past the top speed (downhill) the engine holds the car back gently.
        if (s > top + 1.0f) brake = std::max(brake, 0.2f * brakeTorque);
    }
    // The forward rpm is smoothed from its previous value, so one NaN would otherwise stay for
    // good.
    if (!std::isfinite(engineRPM)) engineRPM = minEngineRPM;
    // Torque builds up over about half a second: no jolt when starting from rest.
    float rate = std::max(1.0f, std::abs(engineTorque)) * std::max(1.0f, boostInput) * 2.5f * dt;
    // At 2500 N m and a 0.02 s step, torque rises by at most 125 per step but may drop by 500, so
    // lifting off the gas takes effect quickly.
    driveTorque_ += std::clamp(wanted - driveTorque_, -rate * 4.0f, rate);
    if (std::abs(wanted) < 1e-3f && std::abs(driveTorque_) < rate) driveTorque_ = 0.0f;

    const auto all = wheels();
    int driven = 0;
    bool driveFront = wheelDrive != WheelDrive::Rear, driveRear = wheelDrive != WheelDrive::Front;
    for (int i = 0; i < kWheelCount; ++i)
        if (all[static_cast<size_t>(i)] && (isFrontWheel(i) ? driveFront : driveRear)) ++driven;
    // The total is shared among the driven wheels that exist: 2500 gives 625 each on four wheels,
    // or 1250 each on two.
    float perWheel = driven > 0 ? driveTorque_ / static_cast<float>(driven) : 0.0f;

    // Steering narrows with speed so a fast car does not tip in a sharp turn.
    float t = std::clamp(speed / std::max(1.0f, highSpeedSteerAngleAtSpeed), 0.0f, 1.0f);
    // With the default angles, 60 km/h is halfway to the 120 km/h limit and gives a lock of 17.5
    // degrees.
    float lock = steerAngle + (highSpeedSteerAngle - steerAngle) * t;
    float target = steerInput * lock;
    steer_ += (target - steer_) * std::min(1.0f, steerSpeed * dt * 2.5f);

    for (int i = 0; i < kWheelCount; ++i) {
        WheelCollider* w = all[static_cast<size_t>(i)];
        if (!w) continue;
        if (isFrontWheel(i)) {
            w->motorTorque = driveFront ? perWheel : 0.0f;
            w->brakeTorque = brake;
            w->steerAngle = steer_;
        } else {
            // The handbrake holds the rear wheels: no drive through them.
            w->motorTorque = driveRear && !(handbrakeInput > 0.5f) ? perWheel : 0.0f;
            w->brakeTorque = std::max(brake, handbrakeInput * handbrakeTorque);
            w->steerAngle = 0.0f;
        }
    }

    isGrounded = false;
    for (WheelCollider* w : all)
        if (w && w->isGrounded()) isGrounded = true;
    if (!isGrounded && (airStability > 0.0f || airSpinDamping > 0.0f)) {
        Vector3 up = rb->transform().up();
        // The cross product is the axis that turns the car upright, and its length is the sine of
        // the tilt. A 30 degree tilt at airStability 15 gives 7.5 rad/s^2. Exactly upside down it
        // is zero, leaving just the damping.
        Vector3 level = Vec::cross(up, Vector3(0, 1, 0));
        Vector3 turn = level * std::max(0.0f, airStability) - rb->angularVelocity() * std::max(0.0f, airSpinDamping);
        if (Vec::isFinite(turn)) rb->addTorque(turn, ForceMode::Acceleration);
    }
    if (!isGrounded && canControl) applyAirTricks(*rb);
    // A parked car that has come to rest is left asleep.
    if (rb->isSleeping() && gasInput == 0.0f && brakeInput == 0.0f && steerInput == 0.0f) return;
    applyAntiRoll(all[0], all[1], antiRollFrontHorizontal);
    applyAntiRoll(all[2], all[3], antiRollRearHorizontal);
    if (isGrounded && downForce > 0.0f && std::isfinite(downForce))
        rb->addForce(-rb->transform().up() * (downForce * Vec::magnitude(v)));
}

void CarController::applyAirTricks(Rigidbody& rb) {
    if (!(airTrickSpin > 0.0f) || !(airTrickAcceleration > 0.0f)) return;
    const Vector3 w = rb.angularVelocity();
    // Turns the car about `axis` towards input x airTrickSpin; no input leaves the spin alone.
    auto spin = [&](const Vector3& axis, float input) {
        if (!std::isfinite(input) || std::abs(input) < 0.05f) return;
        const float want = std::clamp(input, -1.0f, 1.0f) * airTrickSpin;
        // The push is ten times the missing spin, up to the limit. Starting from no spin, 11 rad/s
        // asks for 110 and gets 40; within 4 rad/s of the goal it tapers off, so the car does not
        // overshoot hard.
        const float push = std::clamp((want - Vec::dot(w, axis)) * 10.0f, -airTrickAcceleration, airTrickAcceleration);
        rb.addTorque(axis * push, ForceMode::Acceleration);
    };
    // Right on the wheel turns the car clockwise seen from above; the brake pitches the nose up.
    spin(rb.transform().up(), steerInput);
    spin(rb.transform().right(), -brakeInput);
}

// skidStrip_ remembers the last section of each wheel, in wheels() order. Passing it back joins
// marks into a strip, and -1 breaks the strip when a wheel lifts or grips again.
void CarController::leaveSkidMarks() {
    SkidMarkManager* skids = skids_.get();
    if (!skids) {
        skidLookup_ -= Time::fixedDeltaTime();
        if (skidLookup_ > 0.0f) return;
        skidLookup_ = 1.0f;  // look for a manager at most once a second
        skids = SceneObject::findObjectOfType<SkidMarkManager>();
        skids_ = skids;
        if (!skids) return;
    }
    int i = 0;
    for (WheelCollider* wc : wheels()) {
        int& strip = skidStrip_[i++];
        WheelHit hit;
        if (!wc || !wc->getGroundHit(hit)) {
            strip = -1;
            continue;
        }
        float side = std::abs(hit.sidewaysSlip);
        float spin = std::abs(hit.forwardSlip);
        // The stronger of the two causes decides. Sliding sideways at 5.5 m/s or a spin of 0.7
        // each gives 0.5, and values at or below both thresholds give no mark.
        float intensity = std::max((side - kSkidSideSpeed) / 6.0f, (spin - kSkidSpin) / (1.0f - kSkidSpin));
        if (intensity <= 0.0f) {
            strip = -1;
            continue;
        }
        strip = skids->addSkidMark(hit.point, hit.normal, std::min(1.0f, intensity), strip);
    }
}

// Inputs must be read before applyDrive, which relies on them being limited and belonging to this
// step.
void CarController::onFixedUpdate() {
    float dt = Time::fixedDeltaTime();
    tuneSuspension();
    readInputs();
    applyDrive(dt);
    leaveSkidMarks();
}

void CarController::onUpdate() {
    const auto all = wheels();
    const auto models = wheelModels();
    for (int i = 0; i < kWheelCount; ++i) {
        WheelCollider* wc = all[static_cast<size_t>(i)];
        Transform* m = models[static_cast<size_t>(i)];
        if (!wc || !m) continue;
        Vector3 p;
        Quaternion q;
        wc->getWorldPose(p, q);
        m->setPositionAndRotation(p, q);
    }
}

}  // namespace cc

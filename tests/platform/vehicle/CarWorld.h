/*
 * Gives the vehicle tests a ready car on flat ground, with shortcuts to drive it and measure it.
 * The constructor builds the scene and caches the car's controller and body; a test then sets
 * inputs with drive(), advances time with run() and reads the results. Inputs stay in force until
 * they are changed, so drive() followed by several run() calls keeps the same pedals down.
 */
#pragma once
// A headless engine with a large flat ground and one car built by CarBuilder.
#include <functional>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TrackPieces.h"

namespace cc::test {

struct CarWorld {
    explicit CarWorld(const Vector3& start = {0, 0.3f, 0}, const CarLayout& layout = {}) {
        TrackPieces::ground("Ground", {0, 0, 0}, {3000, 3000});
        car = CarBuilder::build("Car", start, Quat::identity(), layout);
        control = car->getComponent<CarController>();
        body = car->getComponent<Rigidbody>();
        // Makes the controller take the input fields as the test sets them; tests of keyboard or
        // touch input turn this off again.
        control->externalInputs = true;
    }
    // Runs fixed steps (0.02 s) for `seconds`, calling `each` after every frame.
    void run(float seconds, const std::function<void()>& each = {}) {
        // Adding 0.5 before the cut rounds to the nearest frame, so a quotient of 49.99 still
        // gives 50.
        int frames = static_cast<int>(seconds / static_cast<float>(h.engine().config().frameTime) + 0.5f);
        for (int i = 0; i < frames; ++i) {
            h.step();
            if (each) each();
        }
    }
    // Left-out arguments go back to zero, so drive(1) also straightens the wheel. Handbrake and
    // boost are not touched.
    void drive(float gas, float brake = 0.0f, float steer = 0.0f) {
        control->gasInput = gas;
        control->brakeInput = brake;
        control->steerInput = steer;
    }
    float speedMs() const { return Vec::magnitude(body->velocity()); }
    int groundedWheels() const {
        int n = 0;
        for (auto* w : control->wheels())
            if (w && w->isGrounded()) ++n;
        return n;
    }
    // Roll in degrees (0 level; positive leaning right).
    float rollDegrees() const {
        // The clamp keeps a rounding error past 1 from turning asin into NaN. A right.y of -0.5
        // reads as 30 degrees; a level car on its roof reads 0, so use up().y to detect a
        // rollover.
        Vector3 right = car->transform().right();
        return std::asin(std::clamp(-right.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    // Built before the constructor body runs, so the engine exists when the ground and car are
    // created.
    Harness h;
    SceneObject* car = nullptr;
    CarController* control = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace cc::test

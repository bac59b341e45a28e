/*
 * Checks how the car controller takes its inputs and gives them up: from keyboard, on-screen
 * controls or tilt, when parked, when reset, when respawned and when the car is cloned. The input
 * tests switch externalInputs off so that the controller reads the devices through VehicleSettings
 * and Input; the others write the controller's fields directly. Settings are reached through one
 * shared instance, so a test has to set the ones it depends on.
 */
#include <gtest/gtest.h>

#include "CarWorld.h"
#include "platform/engine/Input.h"
#include "platform/vehicle/VehicleSettings.h"

using namespace cc;
using cc::test::CarWorld;

TEST(Control, SteeringComesFromTheChosenSource) {
    struct Case {
        const char* name;
        ControllerType type;
        bool wheel, tilt;
        float expected;
    };
    const Case cases[] = {
        {"keyboard right arrow", ControllerType::Keyboard, false, false, 1.0f},
        {"on-screen wheel", ControllerType::Mobile, true, false, -0.5f},
        {"tilt with gyro sensitivity", ControllerType::Mobile, false, true, 0.6f},
    };
    // All three sources are fed at once with different values, so the result shows which one was
    // read: the key gives 1, the wheel -0.5 and the tilt 0.3 * 2 = 0.6. The gas pedal is pressed
    // in every case too, but must count only for the mobile type.
    for (const Case& c : cases) {
        CarWorld w;
        w.control->externalInputs = false;
        VehicleSettings& s = VehicleSettings::instance();
        s.controllerType = c.type;
        s.useSteeringWheelForSteering = c.wheel;
        s.useAccelerometerForSteering = c.tilt;
        s.gyroSensitivity = 2.0f;
        s.steeringWheelInput = -0.5f;
        s.gasPedal = 1.0f;
        Input::setAcceleration({0.3f, 0, 0});
        w.h.pressKey(KeyCode::RightArrow);
        w.run(1.0f);
        EXPECT_NEAR(w.control->steerInput, c.expected, 0.02f) << c.name;
        if (c.type == ControllerType::Mobile) EXPECT_FLOAT_EQ(w.control->gasInput, 1.0f) << c.name;
        else EXPECT_FLOAT_EQ(w.control->gasInput, 0.0f) << c.name;
    }
}

TEST(Control, KeyboardPedalsAndTheMobileBrakePedal) {
    CarWorld w;
    w.control->externalInputs = false;
    w.h.pressKey(KeyCode::UpArrow);
    w.run(3.0f);
    EXPECT_GT(w.control->speed, 15.0f);
    w.h.releaseKey(KeyCode::UpArrow);
    // Switching the type in mid-drive must take effect on the running car, without building a new
    // one.
    VehicleSettings::instance().controllerType = ControllerType::Mobile;
    VehicleSettings::instance().brakePedal = 1.0f;
    w.run(0.5f);
    EXPECT_FLOAT_EQ(w.control->brakeInput, 1.0f);
}

TEST(Control, CanControlOffParksTheCarAndSpeedCanBeZeroed) {
    CarWorld w;
    w.drive(1.0f);
    w.run(4.0f);
    w.control->canControl = false;
    w.control->speed = 0.0f;
    // Read back before any frame runs, so this checks the assignment itself and not the later
    // braking.
    EXPECT_FLOAT_EQ(w.control->speed, 0.0f);
    w.run(6.0f);
    // The gas was last set to 1 by drive(), so parking has to clear it even with external inputs.
    EXPECT_FLOAT_EQ(w.control->gasInput, 0.0f);
    EXPECT_LT(w.speedMs(), 0.05f);
    EXPECT_TRUE(w.control->isGrounded);
    EXPECT_TRUE(w.control->allWheelsGrounded());
}

TEST(Control, ResetDriverClearsInputsAndCallsTheHook) {
    CarWorld w;
    int hooked = 0;
    w.control->onResetDriver = [&] { ++hooked; };
    w.drive(1.0f, 0.0f, 0.7f);
    w.run(2.0f);
    w.control->resetDriver();
    // No frame runs after resetDriver(), so the inputs, the gear and the wheel torque must all be
    // cleared within the call.
    EXPECT_EQ(hooked, 1);
    EXPECT_FLOAT_EQ(w.control->gasInput, 0.0f);
    EXPECT_FLOAT_EQ(w.control->steerInput, 0.0f);
    EXPECT_EQ(w.control->currentGear, 0);
    EXPECT_FLOAT_EQ(w.control->frontLeftWheel->motorTorque, 0.0f);
}

TEST(Control, RespawnAsTheGameDoesIt) {
    CarWorld w;
    w.drive(1.0f);
    w.run(3.0f);
    // Parked, stopped and made kinematic, placed, then released.
    w.control->canControl = false;
    // Clearing both velocities keeps the old motion from carrying over when the body is released.
    w.body->setVelocity({0, 0, 0});
    w.body->setAngularVelocity({0, 0, 0});
    w.body->setIsKinematic(true);
    w.car->transform().setPositionAndRotation({20, 3, 0}, Quat::identity());
    w.run(1.0f);
    // A second of free fall would cost nearly 5 m, so holding 3 m shows that gravity leaves the
    // kinematic body alone.
    EXPECT_NEAR(w.car->transform().position().y, 3.0f, 1e-3f);
    w.body->setIsKinematic(false);
    w.control->canControl = true;
    w.control->resetDriver();
    // Falling 3 m takes about 0.8 s, which leaves over two seconds for the suspension to settle.
    w.run(3.0f);
    EXPECT_NEAR(w.car->transform().position().x, 20.0f, 0.1f);
    EXPECT_TRUE(w.control->allWheelsGrounded());
    EXPECT_LT(w.speedMs(), 0.05f);
}

TEST(Control, AnInstantiatedCarDrivesOnItsOwnWheels) {
    CarWorld w;
    SceneObject* copy = instantiate(*w.car, Vector3(10, 0.3f, 0), Quat::identity());
    ASSERT_NE(copy, nullptr);
    auto* control = copy->getComponent<CarController>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->frontLeftWheel.get(), nullptr);
    // The clone's wheel references must point at its own children. If they still pointed at the
    // original's wheels, its torque would drive the wrong car.
    EXPECT_NE(control->frontLeftWheel.get(), w.control->frontLeftWheel.get());
    EXPECT_TRUE(control->frontLeftWheel->transform().isChildOf(copy->transform()));
    // w.drive() reaches the original's controller, so the copy is driven through its own fields;
    // w.run() steps both cars in the same engine.
    control->externalInputs = true;
    control->gasInput = 1.0f;
    w.run(3.0f);
    EXPECT_GT(control->speed, 15.0f);
    EXPECT_LT(w.control->speed, 1.0f);  // the original stays parked
    EXPECT_NE(copy->getComponent<Rigidbody>(), w.body);
}

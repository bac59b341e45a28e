/*
 * Assembles a car from a layout: the root gets the body, chassis box and controller, and a child
 * object holds the four wheels. The controller is added before the wheels because each wheel is
 * stored in one of its fields as soon as it is made. The caller receives the root and can add to
 * it.
 */
#include "platform/vehicle/CarBuilder.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"

namespace cc {

namespace {
constexpr float kFrontSideGrip = 0.85f;
}  // namespace

SceneObject* CarBuilder::build(const std::string& name, const Vector3& position, const Quaternion& rotation,
                               const CarLayout& layout) {
    SceneObject* car = SceneObject::create(name);
    car->setTag("Player");
    car->transform().setPositionAndRotation(position, rotation);
    auto* body = car->addComponent<Rigidbody>();
    body->setMass(layout.mass);
    body->setDrag(0.02f);
    body->setAngularDrag(0.2f);
    body->setCenterOfMass({0.0f, layout.centerOfMassHeight, 0.0f});
    auto* chassis = car->addComponent<BoxCollider>();
    chassis->setSize(layout.chassisSize);
    // A box is placed by its centre, so half the height is added to the underside: 0.3 + 0.6 * 0.5
    // = 0.6 by default, spanning 0.3 to 0.9.
    chassis->setCenter({0.0f, layout.chassisBottom + layout.chassisSize.y * 0.5f, 0.0f});

    SceneObject* wheels = SceneObject::create("Wheels", car);
    auto* control = car->addComponent<CarController>();
    // The slot is a pointer to a controller member, which lets one loop fill four differently
    // named fields.
    struct Corner {
        const char* name;
        float x, z;
        Ref<WheelCollider> CarController::*slot;
    };
    // Wheels sit half the track and half the wheelbase from the middle, by default 0.8 and 1.25.
    // Positive z is the front, which the grip test below relies on.
    const float hx = layout.track * 0.5f, hz = layout.wheelBase * 0.5f;
    const Corner corners[4] = {
        {"FrontLeft", -hx, hz, &CarController::frontLeftWheel},
        {"FrontRight", hx, hz, &CarController::frontRightWheel},
        {"RearLeft", -hx, -hz, &CarController::rearLeftWheel},
        {"RearRight", hx, -hz, &CarController::rearRightWheel},
    };
    for (const Corner& c : corners) {
        SceneObject* w = SceneObject::create(c.name, wheels);
        w->transform().setLocalPosition({c.x, layout.anchorHeight, c.z});
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = layout.wheelRadius;
        wc->suspensionDistance = layout.suspensionDistance;
        // Tyre forces act near the centre of mass: cornering hardly rolls the car.
        wc->forceAppPointDistance = layout.wheelRadius + 0.1f;
        // The rear tyres hold a little more sideways than the front: at the limit of grip the
        // car runs wide instead of turning round.
        if (c.z > 0.0f) wc->sidewaysFriction = kFrontSideGrip;
        control->*(c.slot) = wc;
    }
    return car;
}

}  // namespace cc

// The catalogue's car models on a drivable car: the shown model's wheels stand on the ground at
// the model's own places and sizes, roll and steer with the physics wheels, and the driver's
// seat is the model's.
#include <gtest/gtest.h>

#include "content/CarCatalogue.h"
#include "content/CarDesigns.h"
#include "content/ExhaustFlame.h"
#include "game/cars/CarMeshHandler.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"

using namespace cc;

namespace {
struct DrivableCar {
    Harness h;
    SceneObject* car = nullptr;
    game::CarMeshHandler* handler = nullptr;
    CarController* control = nullptr;

    explicit DrivableCar(int entry) {
        SceneObject* ground = SceneObject::create("Ground");
        ground->transform().setPosition(Vector3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>()->setSize(Vector3(400, 1, 400));
        Prefs::setInt("currentpaint", entry);
        car = CarBuilder::build("Car", Vector3(0, 0.4f, 0), Quat::identity());
        control = car->getComponent<CarController>();
        handler = content::installCarCatalogue(car, false);
        h.step(40);  // settles on its springs
    }
    Transform& part(const char* name) { return *car->transform().find(name); }
    // A point given in the car's frame, in the car's frame after the wheels moved.
    Vector3 local(const Transform& t) const { return car->transform().inverseTransformPoint(t.position()); }
};
}  // namespace

TEST(CatalogueCar, ShownModelsWheelsStandOnTheGroundAtTheirOwnPlacesAndSizes) {
    for (int model = 0; model < 4; ++model) {
        const content::CarDesign& d = content::carDesigns()[static_cast<size_t>(model)];
        DrivableCar c(model * content::kPaintsPerCar);
        SCOPED_TRACE(d.name);
        Transform& fl = c.part("WheelFL");
        Transform& rr = c.part("WheelRR");
        EXPECT_NEAR(fl.localScale().y, d.frontRadius, 1e-4f);
        EXPECT_NEAR(rr.localScale().y, d.rearRadius, 1e-4f);
        EXPECT_NEAR(c.local(fl).x, -d.trackHalf, 1e-3f);
        EXPECT_NEAR(c.local(rr).z, d.rearAxleZ, 1e-3f);
        // The tyres touch the ground the physics wheels stand on.
        EXPECT_NEAR(fl.position().y - d.frontRadius, 0.0f, 0.15f);
        EXPECT_NEAR(rr.position().y - d.rearRadius, 0.0f, 0.15f);
        // The driver sits in this model's seat, and only this model shows.
        EXPECT_NEAR(glm::length(c.local(c.part("DriverSeat")) - d.seat), 0.0f, 1e-3f);
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(c.handler->CarMeshes[static_cast<size_t>(other)]->activeSelf(), other == model);
    }
}

TEST(CatalogueCar, WheelsRollForwardWhileTheCarDrivesAndFrontWheelsSteer) {
    DrivableCar c(0);
    Transform& rl = c.part("WheelRL");
    Transform& fr = c.part("WheelFR");
    const Quaternion parked = rl.localRotation();
    c.h.step(20);
    EXPECT_LT(Quat::Angle(parked, rl.localRotation()), 1.0f) << "a parked car's wheels stand still";

    c.control->externalInputs = true;
    c.control->gasInput = 1.0f;
    c.h.step(12);
    // Rolling forward, the top of the tyre moves towards the nose.
    const Vector3 up = rl.localRotation() * Vector3(0, 1, 0);
    EXPECT_GT(up.z, 0.05f) << c.car->getComponent<CarController>()->speed;
    c.control->steerInput = 1.0f;
    c.h.step(30);
    const Vector3 axle = fr.localRotation() * Vector3(1, 0, 0);
    EXPECT_GT(std::abs(axle.z), 0.1f) << "the front wheel turns with the steering";
    EXPECT_LT(std::abs((rl.localRotation() * Vector3(1, 0, 0)).z), 0.01f) << "the rear wheels do not steer";
}

TEST(CatalogueCar, RaceCarsCarryEngineFlamesAtTheShownModelsExhausts) {
    for (int model : {0, 3}) {
        DrivableCar c(model * content::kPaintsPerCar);
        const content::CarDesign& d = content::carDesigns()[static_cast<size_t>(model)];
        Transform* flame = c.car->transform().find("ExhaustFlameR/EngineEffectR");
        ASSERT_NE(flame, nullptr);
        EXPECT_NEAR(glm::length(c.local(*flame) - Vector3(-d.exhaust.x, d.exhaust.y, d.exhaust.z)), 0.0f, 1e-3f) << d.name;
        EXPECT_GT(flame->localScale().z, 0.0f);  // a small idle flame at the standstill
        // The flames of a car on the move sit on the same pipes, hidden until it drives.
        Transform* driving = c.car->transform().find(std::string(content::kDrivingFlames) + "/DrivingFlameR");
        ASSERT_NE(driving, nullptr);
        EXPECT_NEAR(glm::length(c.local(*driving) - Vector3(-d.exhaust.x, d.exhaust.y, d.exhaust.z)), 0.0f, 1e-3f) << d.name;
        EXPECT_FALSE(driving->sceneObject().activeInHierarchy());
    }
}

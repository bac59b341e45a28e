// The race scenes on the physics package: ground friction by theme, the sea, the vehicle car.
#include <gtest/gtest.h>

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/vehicle/CarController.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;
using cc::test::RaceLevelRun;

TEST(RacePhysics, IslandGroundTakesTheThemeFriction) {
    struct Case {
        int level;
        const char* ground;
    };
    for (const Case& c : {Case{2, "sand"}, Case{7, "asphalt"}, Case{12, "grass"}, Case{18, "ice"}}) {
        RaceLevelRun r;
        r.open(c.level);
        auto* collider = SceneObject::find("island_empty")->getComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(collider->sharedMaterial(), nullptr) << c.level;
        EXPECT_EQ(collider->sharedMaterial()->name(), c.ground);
    }
}

TEST(RacePhysics, SeaIsATriggerAndTheCarIsTheVehicle) {
    RaceLevelRun r;
    DaveDevudiLevelControl* level = r.open(5);
    auto* sea = SceneObject::find("Water")->getComponent<BoxCollider>();
    ASSERT_NE(sea, nullptr);
    EXPECT_TRUE(sea->isTrigger());
    auto* car = SceneObject::find("PlayerCar")->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    // Parked through the mode window and the countdown, driven once the race is on.
    r.h.stepSeconds(3.0f);
    EXPECT_FALSE(car->canControl);
    r.runToRace(2, RaceLevelRun::Mode::Medium, 600);
    EXPECT_TRUE(car->canControl);
    EXPECT_FLOAT_EQ(car->antiRollFrontHorizontal, 20000.0f);
    level->currentCar->throttleInput = 1.0f;
    r.h.stepSeconds(2.0f);
    EXPECT_GT(car->speed, 15.0f);
    EXPECT_NEAR(level->currentCar->speed, car->speed, 1.0f);
    EXPECT_TRUE(level->currentCar->grounded);
    // The end of the race stops the car dead.
    level->GameOver("timeup");
    r.h.step(3);
    EXPECT_FALSE(car->canControl);
    EXPECT_LT(car->speed, 5.0f);
}

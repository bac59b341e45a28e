// The baby thrown out on a hard crash and put back when the crash is over, and the car's control
// that comes back only while the race runs.
#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::DriverFixture;

namespace {
// Starts the race and drives into a wall at 70: the baby is out.
void crash(DriverFixture& f) {
    f.race.startRace();
    f.race.h.step(2);
    SceneObject* wall = f.wallAhead(0.5f);
    f.speed->kmh = 70;
    f.race.h.step(2);
    ASSERT_TRUE(f.baby.driver->crashed);
    destroy(wall);
    f.speed->kmh = 0;
}

bool bonesFinite(const content::BabyDriver& b) {
    for (SceneObject* o : SceneObject::allObjects()) {
        if (!o->transform().isChildOf(b.figure->transform()) && o != b.figure) continue;
        if (!Vec::isFinite(o->transform().position()) || !Quat::isFinite(o->transform().rotation())) return false;
    }
    return true;
}
}  // namespace

TEST(DriverCrashTest, OnlyAFastHitOnSomethingCloseAheadThrowsTheBabyOut) {
    struct Case {
        const char* what;
        float kmh;
        float gap;
        Vector3 tilt;
        bool crash;
    };
    const Case cases[] = {
        {"fast into a wall", 60, 0.8f, {}, true},
        {"at a reading of 50", 50, 0.8f, {}, false},
        {"wall farther than a metre", 80, 1.3f, {}, false},
        {"up a ramp", 80, 0.5f, {70, 0, 0}, false},  // a surface facing up is driven on, not hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverFixture f;
        ASSERT_TRUE(f.baby.driver);
        f.race.startRace();
        f.race.h.step(5);
        ASSERT_TRUE(f.inSeat());
        const Vector3 seated = f.baby.figure->transform().position();
        f.wallAhead(c.gap, c.tilt);
        f.speed->kmh = c.kmh;
        f.race.h.step(3);
        EXPECT_EQ(f.baby.driver->crashed, c.crash);
        EXPECT_EQ(!f.inSeat(), c.crash);
        EXPECT_EQ(f.race.car->canControl, !c.crash);
        const auto texts = f.race.flyingTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Autsch!"), c.crash ? 1 : 0);
        if (!c.crash) continue;
        // Out of the seat, above where it sat, flying limp, the angry voice and the crash sound.
        EXPECT_GT(f.baby.figure->transform().position().y, seated.y + 0.5f);
        EXPECT_FALSE(f.baby.animator->enabled());
        EXPECT_EQ(f.speaker->lastPlayed, "angry");
        const auto targets = f.race.flyingTargets();
        EXPECT_NE(std::find(targets.begin(), targets.end(), "Special"), targets.end());
    }
}

TEST(DriverCrashTest, TheCarStaysUndrivableForTheRestTimeThenTheBabyIsBackAndDrives) {
    DriverFixture f;
    crash(f);
    // Something else handing the car back (a pickup, a button) does not count while the baby is out.
    for (int frame = 0; frame < 290; ++frame) {  // 4.83 s of the 5
        f.race.car->canControl = true;
        f.race.h.step();
        ASSERT_FALSE(f.race.car->canControl) << frame;
        ASSERT_FALSE(f.inSeat()) << frame;
    }
    f.race.h.step(12);
    EXPECT_TRUE(f.inSeat());
    EXPECT_TRUE(f.race.car->canControl);
    EXPECT_FALSE(f.baby.driver->crashed);
    EXPECT_TRUE(f.baby.animator->enabled());
    EXPECT_TRUE(bonesFinite(f.baby));
    // Seated again the IK holds the hands on the wheel's grips.
    f.race.h.step(2);
    const Transform& wheel = SceneObject::find("PlayerCar/buggy/SteeringWheel")->transform();
    EXPECT_LT(glm::length(f.baby.animator->getBoneTransform(HumanBodyBones::RightHand)->transform().position() -
                          wheel.transformPoint({0.14f, -0.03f, -0.05f})), 0.01f);
    EXPECT_LT(glm::length(f.baby.animator->getBoneTransform(HumanBodyBones::LeftHand)->transform().position() -
                          wheel.transformPoint({-0.14f, -0.03f, -0.05f})), 0.01f);
}

TEST(DriverCrashTest, ControlNeverComesBackOutsideTheRunningRace) {
    struct Case {
        const char* phase;
        std::function<void(DriverFixture&)> enter;
        bool clockRuns = true;  // the pause stops game time, and the crash timer with it
    };
    const Case cases[] = {
        {"before the start", [](DriverFixture&) {}},
        {"countdown", [](DriverFixture& f) {
             f.race.startRace();
             // Back into the countdown the way a player gets there: pause and resume.
             f.race.level->PauseGame();
             f.race.level->UnpauseGame();
             f.race.level->CurrentCountDown = 60.0f;  // long enough to stay in it
         }},
        {"pause", [](DriverFixture& f) {
             f.race.startRace();
             f.race.level->PauseGame();
         },
         false},
        {"respawn", [](DriverFixture& f) {
             f.race.startRace();
             f.race.level->ResetCar();
         }},
        {"end screen", [](DriverFixture& f) {
             f.race.startRace();
             f.race.level->GameOver("Time");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        DriverFixture f;
        c.enter(f);
        f.race.car->canControl = false;
        // No crash pending: the driver must leave control alone.
        for (int i = 0; i < 20; ++i) {
            f.race.h.step();
            ASSERT_FALSE(f.race.car->canControl) << i;
        }
        // A crash that ends in this phase does not hand the car back either.
        f.baby.driver->crashed = true;
        f.baby.driver->timer = 0.05f;
        for (int i = 0; i < 10; ++i) {
            f.race.h.step();
            ASSERT_FALSE(f.race.car->canControl) << i;
        }
        EXPECT_EQ(f.baby.driver->crashed, !c.clockRuns);
        EXPECT_TRUE(f.inSeat());
    }
}

TEST(DriverCrashTest, ResetPutsTheBabyBackAndLeavesControlToTheRespawn) {
    DriverFixture f;
    crash(f);
    f.race.level->ResetCar();  // the respawn resets the driver through the car
    f.race.h.step(3);
    EXPECT_TRUE(f.inSeat());
    EXPECT_FALSE(f.baby.driver->crashed);
    EXPECT_FALSE(f.race.car->canControl);  // the respawn is still waiting
    f.race.h.stepSeconds(1.2f);
    EXPECT_TRUE(f.race.car->canControl);  // the respawn gave it back
}

// In-air levelling follows the stabilisation mode the player chose in the mode window: with
// "None" a tilted car stays tilted through a long fall, the other modes right it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/engine/SceneObject.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

// Loads level 3, picks the mode, then drops the car from high above the start rolled over by
// 70 degrees and returns the height of its up axis 1.5 s into the 2 s fall.
float upInTheFall(const std::string& mode) {
    using Mode = test::RaceLevelRun::Mode;
    test::RaceLevelRun r;
    DaveDevudiLevelControl* level = r.open(3);
    // "waited out": the mode window runs out and the race starts with the default.
    const Mode chosen = mode == "None"     ? Mode::None
                        : mode == "Medium" ? Mode::Medium
                        : mode == "Hard"   ? Mode::Hard
                                           : Mode::WaitedOut;
    EXPECT_TRUE(r.runToRace(30, chosen, 60 * 30)) << mode;
    Harness& h = r.h;
    SceneObject* car = r.car;
    const Vector3 above = car->transform().position() + Vector3(0, 20.0f, 0);
    car->transform().setPositionAndRotation(above, Quat::AngleAxis(70.0f, car->transform().forward()) *
                                                       car->transform().rotation());
    level->currentCar->velocity = Vector3(0.0f);
    level->currentCar->angularVelocity = Vector3(0.0f);
    h.stepSeconds(1.5f);
    EXPECT_FALSE(level->currentCar->grounded) << mode;
    return car->transform().up().y;
}

}  // namespace

TEST(RaceStabilisation, InAirLevellingFollowsTheChosenMode) {
    const float rolled = std::cos(70.0f * Mathf::Deg2Rad);  // up.y of the rolled car
    const float none = upInTheFall("None");
    EXPECT_NEAR(none, rolled, 0.02f) << "no mode, no levelling";
    EXPECT_GT(upInTheFall("Medium"), 0.95f);
    EXPECT_GT(upInTheFall("waited out"), 0.95f);
    // The hard mode's levelling torque is far the weakest (speed 5 squared against 100 squared).
    const float hard = upInTheFall("Hard");
    EXPECT_GT(hard, none + 0.05f);
}

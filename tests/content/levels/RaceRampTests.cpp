// The jump ramps of built race levels, met the ways a child meets them: straight at full gas,
// cautiously, or at a slant into a side. However the car comes, it gets over or past the ramp
// and does not end up stopped at it with the gas held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/LevelLayout.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;
using cc::game::DaveDevudiLevelControl;

namespace {

struct Approach {
    const char* what;
    int level;     // its first jump ramp
    float slant;   // degrees between the car's heading and the ramp's, turned in from `side`
    float side;    // 0: aimed at the foot of the slope's middle; -1 / 1: at the left / right side
    float along;   // with a side: where on it, metres ahead of the ramp's centre
    float run;     // metres from there to where the car starts, standing
    float gas;     // the Vertical axis held from the start (1 is full gas)
};

// Where the car is after `seconds` with the gas held from a standstill at the approach's start,
// in the ramp's own frame (x to its right, z along it), its speed then, and the farthest along
// the ramp it got.
struct Outcome {
    Vector3 local{0.0f};
    float speed = 0.0f;
    float farthest = -1e9f;
};

Outcome drive(const Approach& a, const LevelLayout& layout, const LayoutRamp& ramp, float seconds) {
    cc::test::RaceLevelRun r;
    r.open(a.level);
    r.startRace(10);  // no need to sit through the countdown
    Harness& h = r.h;
    DaveDevudiLevelControl* level = r.level;
    SceneObject* car = r.car;
    const Quaternion facing = glm::angleAxis(glm::radians(ramp.at.heading), Vector3(0, 1, 0));
    const Vector3 centre(ramp.at.x, 0.0f, ramp.at.z);
    const Vector3 aim = a.side == 0.0f ? Vector3(0.0f, 0.0f, -ramp.length * 0.5f)
                                       : Vector3(a.side * ramp.width(layout.trackWidth) * 0.5f, 0.0f, a.along);
    const Quaternion heading = glm::angleAxis(glm::radians(ramp.at.heading - (a.side < 0.0f ? -a.slant : a.slant)), Vector3(0, 1, 0));
    Vector3 start = centre + facing * aim - heading * Vector3(0, 0, a.run);
    start.y = car->transform().position().y;
    car->transform().setPositionAndRotation(start, heading);
    car->getComponent<Rigidbody>()->setVelocity(Vector3(0.0f));
    car->getComponent<Rigidbody>()->setAngularVelocity(Vector3(0.0f));
    std::string why;
    auto script = InputScript::parse(std::to_string(Time::frameCount() + 1) + " axis Vertical " + std::to_string(a.gas), why);
    EXPECT_TRUE(script) << why;
    if (!script) return {};
    InputScriptPlayer player(h.engine(), *script);
    Outcome o;
    for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
        h.step();
        o.local = glm::inverse(facing) * (car->transform().position() - centre);
        o.farthest = std::max(o.farthest, o.local.z);
    }
    o.speed = level->currentCar->speed;
    return o;
}

}  // namespace

// A table of approaches from a standstill with the gas held for 8 seconds: straight at full gas
// from 45 m on levels whose first ramp stopped such a car (its nose met the slope before its
// front wheels did, at a seam of the ramp's triangles), cautiously at 0.7 of the gas from just
// before the ramp (over the lip at walking pace, where a sharp crest held the car on its belly),
// and at 30 and 60 degrees into a side (a wall there held it). Each car gets past the ramp's
// lip, and none ends stopped on the ramp or beside it.
TEST(RaceRamps, EveryApproachGetsPastTheRampAndNoneEndsStoppedAtIt) {
    const Approach approaches[] = {
        {"straight at full gas", 6, 0, 0, 0, 45, 1.0f},
        {"straight at full gas", 8, 0, 0, 0, 45, 1.0f},
        {"straight at full gas", 12, 0, 0, 0, 45, 1.0f},
        {"straight at full gas", 16, 0, 0, 0, 45, 1.0f},
        {"cautiously, 0.7 of the gas", 6, 0, 0, 0, 1, 0.7f},
        {"cautiously, 0.7 of the gas", 12, 0, 0, 0, 1, 0.7f},
        {"30 degrees into the right side", 6, 30, 1, -0.5f, 12, 1.0f},
        {"30 degrees into the left side, near the lip", 12, 30, -1, 1.5f, 12, 1.0f},
        {"60 degrees into the right side", 6, 60, 1, -0.5f, 12, 1.0f},
        {"60 degrees into the left side", 12, 60, -1, -0.5f, 12, 1.0f},
    };
    for (const Approach& a : approaches) {
        const std::string what = "level " + std::to_string(a.level) + ", " + a.what;
        SCOPED_TRACE(what);
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(a.level));
        const auto ramp = std::find_if(layout.ramps.begin(), layout.ramps.end(), [](const LayoutRamp& r) { return !r.kicker; });
        ASSERT_NE(ramp, layout.ramps.end());
        const Outcome o = drive(a, layout, *ramp, 8.0f);
        EXPECT_GT(o.farthest, ramp->length * 0.5f) << "it never got past the lip";
        // On the ramp or within a few metres of it, its sides and back included.
        const bool atTheRamp = std::abs(o.local.x) < ramp->width(layout.trackWidth) * 0.5f + 7.0f &&
                               o.local.z > -ramp->length * 0.5f - 6.0f && o.local.z < ramp->length * 0.5f + 12.0f;
        EXPECT_FALSE(atTheRamp && o.speed < 3.0f)
            << "stopped at the ramp, " << o.local.x << " m across and " << o.local.z << " m along it";
    }
}

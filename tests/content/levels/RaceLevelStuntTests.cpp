// Stunts off the real ramps of built race levels: the car, driven at a ramp with the gas held,
// flies long enough for the air bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/stunts/BackFlipCounter.h"
#include "game/pickups/DaveDevudiTextFeedBack.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Time.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;
using cc::game::DaveDevudiLevelControl;

namespace {

struct Jump : cc::test::RaceLevelRun {
    LevelLayout layout;

    Jump(int n, bool stabilised, bool started = true) : layout(loadLevelLayout(levelLayoutPath(n))) {
        const Mode mode = stabilised ? Mode::Medium : Mode::None;
        open(n);
        if (started) startRace(10, mode);  // no need to sit through the countdown
        else chooseMode(mode);
    }
    // Puts the car `run` metres before the ramp, in its lane and facing it, and holds the gas
    // until it has landed and the stunt is scored.
    void driveAt(const LayoutRamp& r, float most) {
        const float run = most;
        const Quaternion facing = glm::angleAxis(glm::radians(r.at.heading), Vector3(0, 1, 0));
        const Vector3 start = Vector3(r.at.x, car->transform().position().y, r.at.z) - facing * Vector3(0, 0, run);
        car->transform().setPositionAndRotation(start, facing);
        if (auto* body = car->getComponent<Rigidbody>()) {
            body->setVelocity(Vector3(0.0f));
            body->setAngularVelocity(Vector3(0.0f));
        }
        level->currentCar->throttleInput = 1.0f;
        level->currentCar->steerInput = 0.0f;
        // The longest flight and where it began.
        float flight = 0.0f;
        Vector3 from(0.0f);
        for (int f = 0; f < 60 * 7; ++f) {
            const bool wasGrounded = level->currentCar->grounded;
            const Vector3 at = car->transform().position();
            h.step();
            if (auto* fb = SceneObject::find("Feedback")) banners.push_back(fb->getComponent<game::LevelText>()->text);
            if (level->currentCar->grounded) {
                flight = 0.0f;
                continue;
            }
            if (wasGrounded) from = at;
            flight += 1.0f / 60.0f;
            if (flight > longestFlight) longestFlight = flight, takeOff = from;
        }
        level->currentCar->throttleInput = 0.0f;
    }
    bool bannerSaid(const std::string& what) const {
        for (const std::string& b : banners)
            if (b.find(what) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> banners;
    float longestFlight = 0.0f;
    Vector3 takeOff{0.0f};
    int flying(const std::string& text) const {
        int n = 0;
        for (auto* f : SceneObject::findObjectsOfType<game::DaveDevudiTextFeedBack>(true))
            if (f->TextToType.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// Each jump ramp taken from a straight run with the gas held, as a player would: the car flies
// for more than a second (the "Air" banner, its points and the level's air time) off the
// ramps of at least five levels.
TEST(RaceLevelStunts, JumpRampsGiveMoreThanASecondOfAirOnFiveLevels) {
    int levels = 0;
    std::string tried;
    for (int n = 3; n <= 20 && levels < 5; ++n) {
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(n));
        // The level's first jump ramp.
        for (const LayoutRamp& r : layout.ramps) {
            if (r.kicker) continue;
            Jump j(n, true);
            const int points = j.level->Points;
            j.driveAt(r, 45.0f);
            // The flight began at the ramp's lip, not anywhere else on the way.
            const Vector3 lip = Vector3(r.at.x, 0, r.at.z) +
                                glm::angleAxis(glm::radians(r.at.heading), Vector3(0, 1, 0)) * Vector3(0, 0, r.length * 0.5f);
            const bool offTheRamp = glm::length(Vector3(j.takeOff.x - lip.x, 0, j.takeOff.z - lip.z)) < 4.0f;
            const bool flew = offTheRamp && j.longestFlight > 1.0f && j.bannerSaid("Air") && j.level->Points - points >= 20;
            tried += " " + std::to_string(n) + (flew ? "+" : "-");
            if (flew) ++levels;
            break;
        }
    }
    EXPECT_EQ(levels, 5) << "levels tried (+ flew):" << tried;
}

// A trick off a real jump ramp, as a player does it: the car is driven at the ramp with the Up
// key (the scripted input the keyboard gives), and a trick key is held from the take-off to the
// landing (the brake for the first half of the flight), with no stabilisation to level it. A
// screw or a flip pays its trick and 100 points;
// a plain jump, or one with the stabiliser on, pays no trick.
TEST(RaceLevelStunts, ATrickKeyHeldOverAJumpPaysAScrewOrAFlip) {
    const int n = 4;
    const LevelLayout layout = loadLevelLayout(levelLayoutPath(n));
    const auto ramp = std::find_if(layout.ramps.begin(), layout.ramps.end(), [](const LayoutRamp& r) { return !r.kicker; });
    ASSERT_NE(ramp, layout.ramps.end());
    // Puts the car 45 m before the ramp and plays the script, frames counted from now.
    auto attempt = [&](Jump& j, const std::string& script, int& takeOff, int& landed) {
        const Quaternion facing = glm::angleAxis(glm::radians(ramp->at.heading), Vector3(0, 1, 0));
        const Vector3 start = Vector3(ramp->at.x, j.car->transform().position().y, ramp->at.z) - facing * Vector3(0, 0, 45.0f);
        j.car->transform().setPositionAndRotation(start, facing);
        j.car->getComponent<Rigidbody>()->setVelocity(Vector3(0.0f));
        j.h.step(20);
        // Set down like a respawn: the trick counter starts from the pose the car is in.
        j.car->getComponent<game::BackFlipCounter>()->Reset();
        const int64_t base = Time::frameCount();
        std::string text, why;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            const int at = std::stoi(line);
            text += std::to_string(base + at) + line.substr(line.find(' ')) + "\n";
        }
        auto parsed = InputScript::parse(text, why);
        ASSERT_TRUE(parsed) << why;
        InputScriptPlayer player(j.h.engine(), *parsed);
        // The longest flight: from the frame the wheels left the ground to the one they met it.
        takeOff = landed = -1;
        bool wasGrounded = true;
        int leftAt = 0;
        for (int f = 0; f < 60 * 7; ++f) {
            j.h.step();
            const bool grounded = j.level->currentCar->grounded;
            if (wasGrounded && !grounded) leftAt = f;
            if (!wasGrounded && grounded && f - leftAt > landed - takeOff) takeOff = leftAt, landed = f;
            wasGrounded = grounded;
        }
    };
    // Where the car leaves the lip and lands, with the Up key alone.
    int takeOff = -1, landed = -1;
    {
        Jump dry(n, false);
        attempt(dry, "1 key Up down", takeOff, landed);
        ASSERT_GT(takeOff, 0);
        ASSERT_GT(landed, takeOff + 50) << "more than a second of air";
    }
    struct Case {
        const char* key;  // pressed at take-off, or none
        // Let go halfway through the flight, else held until landing. The brake lifts the nose
        // while it is held and the car keeps turning once it is let go: held through the whole
        // flight the car goes on past upright and lands on its nose.
        bool halfway;
        const char* trick;
        bool stabilised;  // a stabiliser keeps the car level in the air: no tricks
    };
    for (const Case& c : {Case{"Right", false, " Screw", false}, Case{"Left", false, " Screw", false},
                          Case{"Down", true, " Flip", false}, Case{nullptr, false, nullptr, false},
                          Case{"Right", false, nullptr, true}}) {
        SCOPED_TRACE(std::string(c.key ? c.key : "no key") + (c.stabilised ? ", stabilised" : ""));
        Jump j(n, c.stabilised);
        std::string script = "1 key Up down";
        // Off the gas at the lip, the trick key held until the wheels meet the ground (or halfway).
        if (c.key)
            script += "\n" + std::to_string(takeOff + 1) + " key Up up\n" + std::to_string(takeOff + 1) + " key " + c.key +
                      " down\n" + std::to_string(c.halfway ? takeOff + 1 + (landed - takeOff) / 2 : landed) + " key " + c.key + " up";
        const int before = j.level->Points;
        int t = 0, l = 0;
        attempt(j, script, t, l);
        const int tricks = j.flying(" Screw") + j.flying(" Flip");
        if (!c.trick) {
            EXPECT_EQ(tricks, 0);
            continue;
        }
        EXPECT_EQ(j.flying(c.trick), 1);
        EXPECT_EQ(tricks, 1);
        EXPECT_GE(j.flying(" Pts."), 1);
        EXPECT_GE(j.level->Points - before, 100);
    }
}

// The first jump of a level, as a child takes it on a first try: the Up key held from the start
// through the countdown, straight from the spawn point at the ramp ahead. The car has stood at
// its spawn heading (three quarters of a turn from the world's zero) since the level started,
// and only what it turns in the air counts: a plain jump pays no trick, and neither does a
// screw key held for half the flight (about half a turn), whichever way it turns.
TEST(RaceLevelStunts, TheFirstJumpAfterTheStartPaysOnlyTheTurnMadeInTheAir) {
    const int n = 16;  // spawn heading 270 degrees, its first ramp straight ahead
    // Plays the script from the level's start and finds the longest flight.
    auto fly = [&](Jump& j, const std::string& script, int& takeOff, int& landed) {
        std::string why;
        auto parsed = InputScript::parse(script, why);
        ASSERT_TRUE(parsed) << why;
        InputScriptPlayer player(j.h.engine(), *parsed);
        takeOff = landed = -1;
        bool wasGrounded = true;
        int leftAt = 0;
        for (int f = 1; f <= 60 * 14; ++f) {
            j.h.step();
            const bool grounded = j.level->currentCar->grounded;
            if (wasGrounded && !grounded) leftAt = f;
            if (!wasGrounded && grounded && f - leftAt > landed - takeOff) takeOff = leftAt, landed = f;
            wasGrounded = grounded;
        }
    };
    auto frame = [](int f) { return std::to_string(Time::frameCount() + f); };
    // Where the car leaves the lip and lands with the Up key alone.
    int takeOff = -1, landed = -1;
    {
        Jump dry(n, false, false);
        fly(dry, frame(1) + " key Up down", takeOff, landed);
        ASSERT_GT(takeOff, 0);
        ASSERT_GT(landed, takeOff + 45) << "the car flies off the ramp ahead of the spawn";
    }
    for (const char* key : {static_cast<const char*>(nullptr), "Right", "Left"}) {
        SCOPED_TRACE(key ? key : "no key");
        Jump j(n, false, false);
        std::string script = frame(1) + " key Up down";
        // Off the gas at the lip, the screw key held for the first half of the flight.
        if (key)
            script += "\n" + frame(takeOff + 1) + " key Up up\n" + frame(takeOff + 1) + " key " + key + " down\n" +
                      frame((takeOff + landed) / 2) + " key " + key + " up";
        int t = 0, l = 0;
        fly(j, script, t, l);
        EXPECT_GT(l, t + 45) << "it flew";
        EXPECT_EQ(j.flying(" Screw") + j.flying(" Flip") + j.flying(" Spin") + j.flying(" Pts."), 0);
    }
}

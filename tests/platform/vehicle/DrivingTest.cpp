/*
 * Measures how the car drives: top speed, rest, braking, take-off, gears, cornering, jumps and
 * tricks in the air. The tests share a pattern: set up a fresh CarWorld, let the car settle or
 * gain speed, then track the worst value frame by frame through the callback of run(). Peaks are
 * caught that way even if the car has recovered by the end. Comparisons run the same drive twice
 * through a helper and change one setting, so each run starts from the same state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CarWorld.h"
#include "platform/physics/Collider.h"

using namespace cc;
using cc::test::CarWorld;

TEST(Driving, ReachesMaxSpeedAndNotMore) {
    CarWorld w;
    w.control->maxSpeed = 80.0f;
    float top = 0.0f;
    w.drive(1.0f);
    // The peak is kept for every frame, so a brief overshoot fails as well: the limits work out at
    // 76 and 81.6.
    w.run(40.0f, [&] { top = std::max(top, w.control->speed); });
    EXPECT_GT(w.control->speed, 80.0f * 0.95f);
    EXPECT_LE(top, 80.0f * 1.02f);
}

TEST(Driving, StandsStillWithoutDriftOrJitter) {
    CarWorld w;
    // The car starts slightly above the ground, so its drop and first bounce must be over before
    // measuring.
    w.run(3.0f);
    Vector3 start = w.car->transform().position();
    float worst = 0.0f;
    w.run(3.0f, [&] { worst = std::max(worst, w.speedMs()); });
    EXPECT_LT(worst, 0.05f);
    // Catches a slow creep that the speed limit alone would let through: 0.05 m/s for 3 s is 15
    // cm.
    EXPECT_LT(Vec::distance(start, w.car->transform().position()), 0.01f);
    EXPECT_EQ(w.groundedWheels(), 4);
    WheelHit hit;
    ASSERT_TRUE(w.control->rearRightWheel->getGroundHit(hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Ground");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    // At rest each wheel carries a quarter of the weight, within 5 percent: for 1000 kg about
    // 2450, give or take 123.
    EXPECT_NEAR(hit.force, w.body->mass() * 9.81f / 4.0f, 0.05f * w.body->mass() * 9.81f / 4.0f);
    EXPECT_NEAR(w.control->rearRightWheel->rpm(), 0.0f, 1.0f);
}

TEST(Driving, StopsUnderBrakeWithoutReversing) {
    CarWorld w;
    w.drive(1.0f);
    w.run(8.0f);
    ASSERT_GT(w.control->speed, 50.0f);
    w.drive(0.0f, 1.0f);
    // A negative value means not stopped yet, so only the first frame below 1 is recorded.
    float t = 0.0f, stopped = -1.0f;
    w.run(6.0f, [&] {
        t += static_cast<float>(w.h.engine().config().frameTime);
        if (stopped < 0.0f && w.control->speed < 1.0f) stopped = t;
    });
    // Needed before the next check, because -1 would pass as a stop in under 4 seconds.
    ASSERT_GE(stopped, 0.0f);
    EXPECT_LT(stopped, 4.0f);
    // Held on, the brake then backs the car up slowly: reverse gear, limited speed.
    w.run(4.0f);
    EXPECT_EQ(w.control->currentGear, -1);
    // The sign along the car's forward axis proves it is moving backwards, which a speed reading
    // alone might not show.
    EXPECT_LT(Vec::dot(w.body->velocity(), w.car->transform().forward()), -1.0f);
    EXPECT_LE(w.control->speed, w.control->maxReverseSpeed + 1.0f);
}

TEST(Driving, StartsFromRestSmoothly) {
    CarWorld w;
    // Without this pause the drop onto the wheels would be counted as lift and acceleration.
    w.run(2.0f);
    w.drive(1.0f);  // full throttle at once
    Vector3 last = w.body->velocity();
    float worstAccel = 0.0f, worstLift = 0.0f, worstPitch = 0.0f;
    const float dt = static_cast<float>(w.h.engine().config().frameTime);
    w.run(2.0f, [&] {
        Vector3 v = w.body->velocity();
        // Uses the change of the whole velocity vector, so a jolt up or sideways counts too. With
        // 0.02 s frames the limit below allows about 0.16 m/s per frame.
        worstAccel = std::max(worstAccel, Vec::magnitude(v - last) / dt);
        worstLift = std::max(worstLift, std::abs(v.y));
        worstPitch = std::max(worstPitch, std::abs(w.car->transform().forward().y));
        last = v;
    });
    EXPECT_LT(worstAccel, 0.8f * 9.81f);
    EXPECT_LT(worstLift, 0.3f);
    // forward().y is the sine of the pitch angle, so the 4 degree limit is turned into a sine as
    // well.
    EXPECT_LT(worstPitch, std::sin(4.0f * Mathf::Deg2Rad));
    EXPECT_GT(w.control->speed, 20.0f);
    EXPECT_GE(w.control->currentGear, 1);
}

TEST(Driving, GearsRiseWithSpeedAndBoostPullsHarder) {
    // Each call builds and destroys its own world, so the boosted run inherits nothing from the
    // normal one. The gear is stored only if a pointer is given.
    auto speedAfter = [](float boost, int* gear) {
        CarWorld w;
        w.control->boostInput = boost;
        w.drive(1.0f);
        w.run(3.0f);
        if (gear) *gear = w.control->currentGear;
        return w.control->speed;
    };
    int early = 0, late = 0;
    float normal = speedAfter(1.0f, &early);
    float boosted = speedAfter(2.0f, nullptr);
    EXPECT_GT(boosted, normal * 1.2f);
    CarWorld w;
    w.drive(1.0f);
    w.run(20.0f);
    late = w.control->currentGear;
    EXPECT_GT(late, early);
    EXPECT_LE(late, w.control->totalGears);
    EXPECT_GT(w.control->engineRPM, w.control->minEngineRPM);
    EXPECT_LE(w.control->engineRPM, w.control->maxEngineRPM + 1.0f);
}

TEST(Driving, HardToFlipInAFullLockTurnAtSpeed) {
    CarWorld w;
    w.control->maxSpeed = 120.0f;
    w.drive(1.0f);
    w.run(12.0f);
    float lowestUp = 1.0f;
    w.drive(1.0f, 0.0f, 1.0f);
    // up().y is the cosine of the tilt: 1 is upright, 0 is on its side, and the 0.9 limit is about
    // 26 degrees.
    w.run(8.0f, [&] { lowestUp = std::min(lowestUp, w.car->transform().up().y); });
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_GE(w.groundedWheels(), 3);
}

TEST(Driving, AntiRollReducesBodyRollInATurn) {
    auto rollIn = [](float antiRoll) {
        CarWorld w;
        w.control->antiRollFrontHorizontal = w.control->antiRollRearHorizontal = antiRoll;
        w.drive(1.0f);
        w.control->maxSpeed = 60.0f;
        w.run(8.0f);
        w.drive(1.0f, 0.0f, 1.0f);
        // The first two seconds of the turn are left out, because the body is still swinging over
        // and would distort the average.
        w.run(2.0f);
        float roll = 0.0f;
        int n = 0;
        w.run(2.0f, [&] {
            roll += std::abs(w.rollDegrees());
            ++n;
        });
        return roll / static_cast<float>(n);  // steady cornering roll
    };
    float soft = rollIn(0.0f), stiff = rollIn(20000.0f);
    // Makes the comparison meaningful: with hardly any roll to begin with, a 30 percent cut would
    // prove nothing.
    EXPECT_GT(soft, 0.3f);
    EXPECT_LT(stiff, soft * 0.7f);
}

namespace {
// Times are in seconds from the start of the run; -1 means the event has not happened.
struct Jump {
    float touchdown = -1.0f, allDown = -1.0f, lowestUp = 1.0f;
    bool airborne = false;
};
// Drives at 55 km/h over a ramp that rises 2 m and ends in a drop; with `rampX` -3 only the
// left wheels climb it, which throws the car into a roll (negative airStability: default).
Jump jumpRamp(float airStability, float rampX = 0.0f) {
    CarWorld w({0, 0.3f, -40.0f});
    TrackPieces::ramp("Ramp", {rampX, 0, 0}, 0.0f, 12.0f, 2.0f, 6.0f);
    w.control->maxSpeed = 55.0f;
    if (airStability >= 0.0f) w.control->airStability = airStability;
    w.drive(1.0f);
    Jump j;
    float t = 0.0f;
    const float dt = static_cast<float>(w.h.engine().config().frameTime);
    w.run(12.0f, [&] {
        t += dt;
        j.lowestUp = std::min(j.lowestUp, w.car->transform().up().y);
        int g = w.groundedWheels();
        // The distance check ignores moments without contact near the start, such as the drop from
        // the starting height.
        if (!j.airborne && g == 0 && w.car->transform().position().z > 5.0f) j.airborne = true;
        if (j.airborne && j.touchdown < 0.0f && g > 0) j.touchdown = t;
        if (j.touchdown >= 0.0f && j.allDown < 0.0f && g == 4) j.allDown = t;
        // Four wheels down counts only if it lasts half a second. Touchdown at 6.0, all down at
        // 6.1 and a wheel up at 6.3 clears the time; all down again at 6.4 then gives 0.4 s. Later
        // lifts are ignored.
        if (j.allDown >= 0.0f && g < 4 && t - j.allDown < 0.5f) j.allDown = -1.0f;  // must stay down
    });
    return j;
}
}  // namespace

TEST(Driving, LandsARampJumpOnAllFourWheels) {
    Jump j = jumpRamp(-1.0f);
    ASSERT_TRUE(j.airborne);
    // Both times must be set before they are subtracted, or a -1 would give a meaningless landing
    // time.
    ASSERT_GE(j.touchdown, 0.0f);
    ASSERT_GE(j.allDown, 0.0f);
    EXPECT_LE(j.allDown - j.touchdown, 1.5f);
    EXPECT_GT(j.lowestUp, 0.9f);
}

TEST(Driving, InAirLevellingRightsAOneSidedJump) {
    Jump level = jumpRamp(-1.0f, -3.0f);
    // Zero switches the levelling off, while the -1 above keeps the car's default.
    Jump loose = jumpRamp(0.0f, -3.0f);
    EXPECT_LT(loose.lowestUp, 0.0f);  // over on its side
    EXPECT_GT(level.lowestUp, loose.lowestUp + 0.2f);
    // A set allDown implies a set touchdown, so this one check covers the subtraction below.
    ASSERT_GE(level.allDown, 0.0f);
    EXPECT_LE(level.allDown - level.touchdown, 1.5f);
}

// Tricks: in the air the wheel screws the car round its own up axis and the brake lifts its
// nose; the gas does nothing there, and on the ground the wheel only steers.
TEST(Driving, InTheAirTheWheelScrewsAndTheBrakeFlipsTheCar) {
    struct Case {
        const char* what;
        float startHeight, gas, brake, steer;
        float minTurn, maxTurn;  // heading change, degrees, positive to the right
        float minNose, maxNose;  // highest forward.y reached
    };
    const Case cases[] = {
        {"wheel right in the air", 30.0f, 0, 0, 1, 150, 720, -0.2f, 0.2f},
        {"wheel left in the air", 30.0f, 0, 0, -1, -720, -150, -0.2f, 0.2f},
        {"brake in the air", 30.0f, 0, 1, 0, -10, 10, 0.9f, 1.0f},
        {"gas in the air", 30.0f, 1, 0, 0, -2, 2, -0.05f, 0.05f},
        {"wheel on the ground", 0.3f, 0, 0, 1, -10, 10, -0.05f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarWorld w({0, c.startHeight, 0});
        // As the race car has it: no levelling of its own in the air.
        w.control->airStability = 0.0f;
        w.control->airSpinDamping = 0.0f;
        // The car falls about 7 m in the 1.2 s of the whole case, so from 30 m it is still in the
        // air at the end.
        w.run(0.2f);
        w.drive(c.gas, c.brake, c.steer);
        // Read from the car's right side, which stays level through a flip.
        auto heading = [&] {
            const Vector3 r = w.car->transform().right();
            // Facing +z, right is (1, 0, 0) and this gives 0; after a quarter turn to the right it
            // is (0, 0, -1) and gives 90.
            return std::atan2(-r.z, r.x) * Mathf::Rad2Deg;
        };
        float last = heading(), turned = 0.0f, nose = -1.0f;
        w.run(1.0f, [&] {
            const float now = heading();
            // Adding up the shortest step per frame counts past half a turn: from 170 to -170 adds
            // 20, not -340.
            turned += Mathf::DeltaAngle(last, now);
            last = now;
            nose = std::max(nose, w.car->transform().forward().y);
        });
        EXPECT_GE(turned, c.minTurn);
        EXPECT_LE(turned, c.maxTurn);
        EXPECT_GE(nose, c.minNose);
        EXPECT_LE(nose, c.maxNose);
    }
}

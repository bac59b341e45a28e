/*
 * Pins down the conventions of the math helpers: angle wrapping, rounding, noise range, Euler
 * order and vector edge cases. Mostly fixed inputs are compared with known answers. Rotations are
 * compared by the angle between them, since different Euler triples can describe the same
 * rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"

using namespace cc;

TEST(Mathf, AngleHelpers) {
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"DeltaAngle across 360", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180},
        {"LerpAngle short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle clamps t", Mathf::LerpAngle(0, 90, 2.0f), 90},
        {"Lerp clamps t", Mathf::Lerp(0, 10, 1.5f), 10},
        {"Lerp clamps negative t", Mathf::Lerp(0, 10, -1.0f), 0},
        {"MoveTowards stops at target", Mathf::MoveTowards(0, 1, 5), 1},
        {"MoveTowards steps", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards down", Mathf::MoveTowards(10, 0, 3), 7},
        {"Repeat negative", Mathf::Repeat(-1, 360), 359},
        {"Repeat over", Mathf::Repeat(725, 360), 5},
        {"PingPong rising", Mathf::PingPong(0.5f, 1), 0.5f},
        {"PingPong falling", Mathf::PingPong(1.5f, 1), 0.5f},
        {"PingPong second cycle", Mathf::PingPong(2.25f, 1), 0.25f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case {
        // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2; other values go to
        // the nearest integer.
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, PerlinNoiseIsSmoothAndBounded) {
    float prev = Mathf::PerlinNoise(0.1f, 0.2f);
    for (int i = 1; i < 200; ++i) {
        // Samples 0.01 apart may differ by less than 0.05, which rules out jumps between lattice
        // cells.
        float v = Mathf::PerlinNoise(0.1f + i * 0.01f, 0.2f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_LT(std::fabs(v - prev), 0.05f);
        prev = v;
    }
    EXPECT_NE(Mathf::PerlinNoise(1.3f, 7.7f), Mathf::PerlinNoise(4.1f, 2.2f));
}

TEST(Quat, EulerUsesZThenXThenYAndReadsBackIn0To360) {
    // Yaw 90 turns forward (+Z) to +X.
    Vector3 f = Quat::Euler(0, 90, 0) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
    // z is applied first: roll then pitch differs from pitch then roll.
    Quaternion zxy = Quat::Euler(30, 0, 40);
    // In a quaternion product the right-hand factor acts first, so this rolls about Z and then
    // pitches about X.
    Quaternion manual = Quat::AngleAxis(30, {1, 0, 0}) * Quat::AngleAxis(40, {0, 0, 1});
    EXPECT_NEAR(Quat::Angle(zxy, manual), 0, 1e-3f);

    const Vector3 angles[] = {{10, 20, 30}, {350, 200, 5}, {45, 0, 0}, {300, 90, 270}, {0, 359, 0}};
    for (const auto& a : angles) {
        Vector3 back = Quat::EulerAngles(Quat::Euler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares the rotations rather than the numbers, because the angles read back need not be
        // the ones put in.
        EXPECT_NEAR(Quat::Angle(Quat::Euler(back), Quat::Euler(a)), 0, 1e-2f);
    }
    EXPECT_NEAR(Quat::EulerAngles(Quat::Euler(-30, 0, 0)).x, 330, 1e-3f);
}

TEST(Quat, NearReadingWindsPitchThroughAWholeTurn) {
    // A back flip: pitch about X in 5 degree steps. The plain reading folds back at 90; the
    // continuous one keeps increasing (mod 360).
    Vector3 hint(0);
    float total = 0;
    float prev = 0;
    for (int step = 1; step <= 72; ++step) {
        // 72 steps of 5 degrees make one full turn.
        Quaternion q = Quat::AngleAxis(-5.0f * step, {1, 0, 0});  // nose up
        // Each reading becomes the hint for the next, which is what keeps pitch continuous past 90
        // degrees.
        hint = Quat::EulerAnglesNear(q, hint);
        // The wrapped difference counts a step from 0 to 355 as -5, so the sum can reach a whole
        // turn.
        float d = Mathf::DeltaAngle(prev, hint.x);
        total += d;
        prev = hint.x;
        EXPECT_NEAR(std::fabs(d), 5.0f, 1e-2f) << "step " << step;
        EXPECT_NEAR(Mathf::DeltaAngle(hint.y, 0), 0, 1e-2f);
    }
    EXPECT_NEAR(total, -360.0f, 0.1f);
}

TEST(Quat, LookRotationAndFromTo) {
    Quaternion q = Quat::LookRotation({1, 0, 0});
    Vector3 f = q * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5f);
    Vector3 u = q * Vector3(0, 1, 0);
    EXPECT_NEAR(u.y, 1, 1e-5f);
    Vector3 t = Quat::FromToRotation({0, 1, 0}, {1, 0, 0}) * Vector3(0, 1, 0);
    EXPECT_NEAR(t.x, 1, 1e-5f);
    // A zero direction has no heading and falls back to identity.
    EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::identity());
}

TEST(Vec, Basics) {
    EXPECT_NEAR(Vec::angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
    // X cross Z points along -Y, against the given axis, so the sign is negative.
    EXPECT_NEAR(Vec::signedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-4f);
    EXPECT_EQ(Vec::normalized(Vector3(0)), Vector3(0));
    // The vector has length 5 and is cut to 2.
    EXPECT_NEAR(Vec::magnitude(Vec::clampMagnitude({3, 4, 0}, 2)), 2, 1e-5f);
    EXPECT_FALSE(Vec::isFinite({NAN, 0, 0}));
}

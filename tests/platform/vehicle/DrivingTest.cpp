#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CarWorld.h"

using namespace cc;
using cc::test::CarWorld;

TEST(Driving, ReachesMaxSpeedAndNotMore) {
    CarWorld w;
    w.control->maxSpeed = 80.0f;
    float top = 0.0f;
    w.drive(1.0f);
    w.run(40.0f, [&] { top = std::max(top, w.control->speed); });
    std::printf("top %.2f final %.2f\n", top, w.control->speed);
    EXPECT_GT(w.control->speed, 80.0f * 0.95f);
    EXPECT_LE(top, 80.0f * 1.02f);
}

TEST(Driving, StandsStillWithoutDriftOrJitter) {
    CarWorld w;
    w.run(3.0f);
    Vector3 start = w.car->transform().position();
    float worst = 0.0f;
    w.run(3.0f, [&] { worst = std::max(worst, w.speedMs()); });
    std::printf("worst %.5f drift %.5f y %.3f\n", worst, Vec::distance(start, w.car->transform().position()), start.y);
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(Vec::distance(start, w.car->transform().position()), 0.01f);
    EXPECT_EQ(w.groundedWheels(), 4);
}

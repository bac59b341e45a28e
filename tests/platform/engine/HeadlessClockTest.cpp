// The headless clock against the wall clock: free-running, except while a system holds real time.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"

using namespace cc;

namespace {

struct HoldingSystem : EngineSystem {
    bool hold = false;
    bool holdsRealTime() const override { return hold; }
};

class WallClock {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TEST(HeadlessClock, WhileASystemHoldsRealTimeFramesWaitForTheWallClock) {
    EngineConfig config;
    config.headlessWaitsForWallTime = true;
    Harness h(config);
    HoldingSystem sys;
    h.engine().addSystem(&sys);
    h.step(5);

    sys.hold = true;
    WallClock held;
    double simulatedStart = Time::realtimeAsDouble();
    h.step(30);  // half a second of frames
    EXPECT_NEAR(Time::realtimeAsDouble() - simulatedStart, 0.5, 1e-6);
    EXPECT_GE(held.seconds(), 0.48);

    // A jump of the clock (the app in the background) is no frame to wait for.
    WallClock jump;
    h.advanceRealTime(60);
    h.step(1);
    EXPECT_LT(jump.seconds(), 30.0);

    // Released: a minute of frames runs without waiting (the margin is generous on purpose).
    sys.hold = false;
    WallClock free;
    h.step(3600);
    EXPECT_LT(free.seconds(), 30.0);
    h.engine().removeSystem(&sys);
}

TEST(HeadlessClock, WithoutTheSettingNothingWaits) {
    Harness h;  // tests keep a purely simulated clock
    HoldingSystem sys;
    sys.hold = true;
    h.engine().addSystem(&sys);
    WallClock wall;
    h.step(3600);
    EXPECT_LT(wall.seconds(), 30.0);
    h.engine().removeSystem(&sys);
}

}  // namespace

#pragma once
// Clocks of the running engine. Scaled time stops at time scale 0; unscaled and real time do
// not. Inside a fixed step, deltaTime() is the fixed step.
#include <cstdint>

namespace cc {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    // deltaTime smoothed over the last frames (each frame weighs a fifth), as a device's frame
    // rate meter would read it.
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float time();              // scaled game time since start-up
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    static float timeSinceLevelLoad();  // scaled time since the active scene was loaded
    static float timeScale();
    static void setTimeScale(float scale);
    static float maximumDeltaTime();
    static int64_t frameCount();
    static bool inFixedTimeStep();
    // Wall clock: seconds since the Unix epoch (the system clock at the engine's start moved on
    // by the real-time clock, so headless runs and tests move it with simulated time), and the
    // current year (local time).
    static double wallClockSeconds();
    static int currentYear();
};

}  // namespace cc

#pragma once
// Seedable pseudo-random stream. The engine owns one (Random::global()) so a run with the same
// seed plays the same; components may also keep their own streams.
#include <cstdint>

#include "platform/core/Math.h"

namespace cc {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull);
    void setSeed(uint64_t seed);
    uint64_t nextU64();
    // Float in [0, 1], both ends included.
    float value();
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Int in [min, max): the upper bound is excluded; max <= min gives min.
    int range(int min, int max);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    Quaternion rotation();

    // The engine-owned stream of the current engine (a process-wide fallback when none runs).
    static Random& global();
    // The current engine's stream for how things look (the flicker of a flame), seeded from
    // the engine's seed apart from the game's: a look never takes one of the game's numbers,
    // and what the game draws (some of it when a network answer happens to arrive) never moves
    // a look, so a replay with the same seed looks the same.
    static Random& looks();
    // Seeds both engine-owned streams from one seed.
    static void seedEngineStreams(uint64_t seed);
    static float Value() { return global().value(); }
    static float Range(float min, float max) { return global().range(min, max); }
    static int Range(int min, int max) { return global().range(min, max); }

private:
    uint64_t s_[4];
};

}  // namespace cc

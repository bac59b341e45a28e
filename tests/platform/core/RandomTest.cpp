/*
 * Checks the seeded generator by itself and through the engine. The first tests draw from local
 * generators; the later ones use the static calls, which follow the seed of the engine alive at
 * the time. Those tests let one engine go out of scope before building the next, so each run
 * starts its streams afresh.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

using namespace cc;

TEST(Random, IntRangeExcludesTheTopAndFloatsIncludeTheEnds) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 2000 draws over three values, a size of 3 shows that 0, 1 and 2 all came up.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range, like an empty one, gives back its first argument.
    EXPECT_EQ(r.range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
}

TEST(Random, SameSeedSameStreamAndSphereSamples) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        // Stored because another call would advance `a` and break its lockstep with `b`.
        float x = a.value();
        EXPECT_EQ(x, b.value());
        differs |= x != c.value();
    }
    EXPECT_TRUE(differs);
    for (int i = 0; i < 200; ++i) {
        EXPECT_LE(Vec::magnitude(a.insideUnitSphere()), 1.0f + 1e-6f);
        Quaternion q = a.rotation();
        EXPECT_NEAR(std::sqrt(glm::dot(q, q)), 1.0f, 1e-4f);
    }
}

TEST(Random, EachEngineOwnsASeededStream) {
    float first, again;
    {
        Engine e(EngineConfig{.seed = 99});
        first = Random::Value();
    }
    {
        Engine e(EngineConfig{.seed = 99});
        again = Random::Value();
    }
    EXPECT_EQ(first, again);
}

// The stream for looks follows the engine's seed, runs apart from the game's stream and is
// not moved by it.
TEST(Random, EachEngineOwnsAStreamForLooksApartFromTheGames) {
    auto looks = [](uint64_t seed, int gameDraws) {
        Engine e(EngineConfig{.seed = seed});
        for (int i = 0; i < gameDraws; ++i) Random::Value();
        std::vector<float> v;
        for (int i = 0; i < 4; ++i) v.push_back(Random::looks().value());
        return v;
    };
    const std::vector<float> first = looks(99, 0);
    EXPECT_EQ(looks(99, 5), first);
    EXPECT_NE(looks(100, 0), first);
    Engine e(EngineConfig{.seed = 99});
    // Both engines use seed 99, so equal first draws would mean the two streams share one
    // sequence.
    EXPECT_NE(Random::Value(), first[0]) << "the same sequence as the game's";
}

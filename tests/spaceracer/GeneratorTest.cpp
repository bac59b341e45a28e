/*
 * Lays track with the generator under a fixed frame step and checks the rows that come out:
 * repeatable by seed, five blocks wide, capped in number, wrapped sideways, and in the right
 * section order. Each test hands buildRunScene a function that adds the sections it wants, calls
 * startRun, then reads the generator's live block list between steps. Blocks come from a pool and
 * return under the same instance id, so tests that follow new rows identify a block by id and pool
 * generation together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/kits/ObjectPool.h"
#include "spaceracer/SpeedIncreaser.h"
#include "tests/spaceracer/RunFixture.h"

using namespace cc;
using namespace cc::spaceracer;
using cc::test::RunScene;

namespace {
// Every row: a random pick of three blocks, rows shifted sideways.
test::SectionMaker randomRoad() {
    return [](SceneObject& gen, const RunScene& run) {
        SceneObject* a = SceneObject::createTemplate("A");
        SceneObject* b = SceneObject::createTemplate("B");
        auto* r = SceneObject::create("Random", &gen)->addComponent<RandomSection>();
        r->blocks = {a, b, run.open};
        r->length = 1000;
    };
}

struct Row {
    std::vector<std::string> names;
    std::vector<float> xs;
    // Compares names and positions with plain float equality and no tolerance, so two runs match
    // only if their arithmetic is repeated exactly.
    bool operator==(const Row&) const = default;
};

// The rows the generator lays in the first `seconds` of a run.
std::vector<Row> rowsOfARun(uint64_t seed, float seconds) {
    // The seed has to be in the config before the harness is built from it; the scene and its
    // random picks come afterwards.
    EngineConfig config;
    config.seed = seed;
    Harness h(config);
    RunScene s = test::buildRunScene(randomRoad());
    test::startRun(h, s);
    std::vector<Row> rows;
    std::set<int64_t> seen;
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        h.step();
        Row row;
        for (const auto& b : s.level->blocks) {
            // A reused block keeps its id but gets another generation, so it counts as new: id 12
            // in generation 3 gives 12003. The keys stay distinct while generations are below
            // 1000. Empty entries are skipped before they are dereferenced.
            if (!b || seen.count(b->instanceId() * 1000 + static_cast<int64_t>(ObjectPool::generation(b.get())))) continue;
            seen.insert(b->instanceId() * 1000 + static_cast<int64_t>(ObjectPool::generation(b.get())));
            row.names.push_back(b->name());
            row.xs.push_back(b->transform().position().x);
        }
        // Frames that lay nothing add no entry. The first entry gathers all blocks already live
        // after startRun, so it can hold more than one row.
        if (!row.names.empty()) rows.push_back(row);
    }
    return rows;
}
}  // namespace

TEST(Generator, TheSameSeedLaysTheSameTrackAndAnotherSeedAnother) {
    const std::vector<Row> first = rowsOfARun(5, 8.0f);
    // Two empty lists would compare equal, so the comparison below needs a track of some length
    // first.
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(rowsOfARun(5, 8.0f), first);
    EXPECT_NE(rowsOfARun(6, 8.0f), first);
}

TEST(Generator, RowsHoldFiveBlocksSideBySideAndAtMostThirtyLive) {
    Harness h;
    RunScene s = test::buildRunScene(randomRoad());
    test::startRun(h, s);
    EXPECT_EQ(s.level->maxLiveBlocks(), 30);
    size_t most = 0;
    std::set<float> rowShifts;
    for (int f = 0; f < 600; ++f) {
        h.step();
        most = std::max(most, s.level->blocks.size());
        const auto& b = s.level->blocks;
        ASSERT_EQ(b.size() % 5, 0u);
        // The newest row: five blocks 64 apart, shifted by a multiple of 4 in -32..28.
        std::vector<float> xs;
        for (size_t i = b.size() - 5; i < b.size(); ++i) xs.push_back(b[i]->transform().position().x);
        for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 64.0f, 1e-3f);
        // With a shift of 12 the columns stand at -116, -52, 12, 76 and 140, so the middle one
        // gives the shift directly.
        const float shift = xs[2];  // the middle column, the craft did not steer
        EXPECT_NEAR(shift / 4.0f, std::round(shift / 4.0f), 1e-3f);
        EXPECT_GE(shift, -32.0f);
        EXPECT_LE(shift, 28.0f);
        rowShifts.insert(shift);
    }
    EXPECT_EQ(most, 30u);
    // Steps of 4 from -32 to 28 allow 16 shifts; more than four different ones show that rows do
    // not share a fixed offset.
    EXPECT_GT(rowShifts.size(), 4u);
    EXPECT_GT(s.level->blocksRecycled(), 30);
}

TEST(Generator, SteeringRightMovesTheWorldLeftAndTheSidewaysScrollWraps) {
    Harness h;
    RunScene s = test::buildRunScene([](SceneObject& gen, const RunScene& run) {
        auto* c = SceneObject::create("Road", &gen)->addComponent<ConstantSection>();
        c->block = run.open;
        c->isInfinite = true;
    });
    test::startRun(h, s);
    const float before = s.level->blocks.front()->transform().position().x;
    s.craft->aisteering = 1.0f;
    h.stepSeconds(3.0f);
    EXPECT_GT(s.craft->Steer(), 7.0f);  // blends towards steerSpeed
    const float after = s.level->blocks.front()->transform().position().x;
    EXPECT_LT(after, before - 15.0f);
    s.craft->aisteering = 0.0f;
    h.stepSeconds(1.0f);
    s.craft->aisteering = -1.0f;
    // At 60 frames a second this is 20 s; a sideways speed of 7 covers 140 units, enough to pass
    // the 64 wrap twice.
    for (int f = 0; f < 1200; ++f) {
        h.step();
        ASSERT_GE(s.level->currentScrollX, 0.0f);
        ASSERT_LT(s.level->currentScrollX, 64.0f);
    }
    // New rows line up with the rows already running: every live block sits on the 64 grid
    // of the newest one.
    const float ref = s.level->blocks.back()->transform().position().x;
    for (const auto& b : s.level->blocks) {
        // A distance just under a multiple of 64 leaves a remainder near 64, not near 0: 127.995
        // gives 63.995. Both ends therefore count as on the grid.
        const float d = std::fmod(std::abs(b->transform().position().x - ref), 64.0f);
        EXPECT_TRUE(d < 0.01f || d > 63.99f) << d;
    }
}

TEST(Generator, SectionsTakeTurnsAndEachStartSpeedsUpTheCraft) {
    Harness h;
    RunScene s = test::buildRunScene([](SceneObject& gen, const RunScene& run) {
        SceneObject* seqObj = SceneObject::create("Sequence", &gen);
        auto* seq = seqObj->addComponent<SectionSequence>();
        SceneObject* x = SceneObject::createTemplate("X");
        seq->blockSequence = {x, run.open};
        seq->rowsPerBlock = 2;
        seq->repeats = 1;
        seqObj->addComponent<SpeedIncreaser>();
    });
    test::startRun(h, s);
    std::vector<std::string> order;  // the first column of each row
    std::set<int64_t> seen;
    float speedAtStart = s.craft->speed;
    h.stepUntil(
        [&] {
            // The key is inserted before the column is tested, so blocks of the other columns are
            // marked as seen too. The first column lies four spacings, 4 x 64 = 256, left of the
            // newest row's last block.
            for (const auto& b : s.level->blocks)
                if (b && seen.insert(b->instanceId() * 1000 + static_cast<int64_t>(ObjectPool::generation(b.get()))).second &&
                    std::abs(b->transform().position().x - s.level->blocks.back()->transform().position().x + 256.0f) < 1.0f)
                    order.push_back(b->name());
            return order.size() >= 12;
        },
        3000);
    // Calm x3, then the sequence: a row counts before it is laid, so the first block gets one
    // row, the next two, and the loop ends on the first block again; then calm from section 1.
    const std::vector<std::string> expected = {"Open(Clone)", "Open(Clone)", "Open(Clone)", "X(Clone)",
                                               "Open(Clone)", "Open(Clone)", "X(Clone)",    "Open(Clone)",
                                               "Open(Clone)", "Open(Clone)", "X(Clone)",    "Open(Clone)"};
    EXPECT_EQ(order, expected);
    // The twelve rows contain two starts of the sequence, at the fourth and the eleventh row,
    // hence two raises of 10 percent: a speed of 80 would become 96.8.
    EXPECT_NEAR(s.craft->speed, speedAtStart * 1.1f * 1.1f, 0.01f);
}

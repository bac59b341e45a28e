// The twenty race levels with their pickups: every layout reads cleanly, the kinds sit where
// the themes want them, and the demo bot still completes every level while collecting.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "content/PickupPrefabs.h"
#include "content/RaceLevelBuilder.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/pickups/DaveDevudiCoinManager.h"
#include "game/pickups/WayPointManager.h"
#include "game/level/LevelImage.h"
#include "game/stunts/CarBoostSys.h"
#include "game/stunts/RaziVoduStuntManager.h"
#include "game/stunts/StuntBoostContol.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;
using namespace cc::game;

namespace {
// Returns the whole file as one string. A file that can't be opened gives an empty string and no
// error, so the caller checks that the path exists first.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Tallies the items by kind. A kind seen for the first time starts from zero, because operator[]
// inserts a zero count.
std::map<std::string, int> kinds(const PickupLayout& l) {
    std::map<std::string, int> out;
    for (const auto& p : l.items) ++out[p.kind];
    return out;
}
}  // namespace

TEST(PickupLayouts, EveryLevelReadsCleanlyWithSnowmenOnlyOnIce) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        const std::string path = pickupLayoutPath(level);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        PickupLayout l = parsePickupLayout(readFile(path), path);
        EXPECT_EQ(l.skippedLines, 0);
        // Kept as a non-const copy, since looking up a missing kind with operator[] inserts a
        // zero.
        auto k = kinds(l);
        EXPECT_GE(k["clock"], 1);
        // Compares two conditions, so it fails both ways: level 15 must have no snowman and level
        // 16 must have at least one.
        EXPECT_EQ(k["snowman"] > 0, level >= 16);
        EXPECT_EQ(k["catapult"] > 0, level >= 11) << "a volume on each catapult piece";
    }
}

// Of the seven lines, two are good and one is a comment, which doesn't count as skipped. The other
// four fail by unknown word, missing number, non-number and negative size.
TEST(PickupLayouts, BadLinesAreSkippedWithTheFileAndLine) {
    LogCapture log;
    PickupLayout l = parsePickupLayout(
        "clock 1 2\n# a comment\nrocket 1 2\nhelmet 1\nspeedpad 1 2 x\nwater 1 2 -3 4\nboostpad 1 2 90 # trailing\n",
        "lvl.txt");
    // Asserts, because the items are indexed right after it.
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[0].kind, "clock");
    EXPECT_EQ(l.items[1].kind, "boostpad");
    EXPECT_FLOAT_EQ(l.items[1].heading, 90.0f);
    EXPECT_EQ(l.skippedLines, 4);
    EXPECT_TRUE(log.contains("lvl.txt: line 3: unknown statement 'rocket'")) << log.text();
    EXPECT_TRUE(log.contains("lvl.txt: line 4: 'helmet' takes 2 numbers")) << log.text();
    EXPECT_TRUE(log.contains("lvl.txt: line 6: a water volume needs a positive size")) << log.text();
}

TEST(PickupLayouts, PlacingEquipsTheCarAndTheCheckpoints) {
    Harness h;
    Prefs::setInt("loadedlevel", 12);
    buildRaceLevel(12);
    SceneObject* car = SceneObject::find("PlayerCar");
    SceneObject* manager = SceneObject::find("Manager");
    SceneObject* canvas = SceneObject::find("Canvas");
    ASSERT_TRUE(car && manager && canvas);
    // The builder has placed them; a second placement is refused.
    {
        LogCapture log;
        // Refusal must happen before anything is added; the check further down for exactly one
        // coin manager would catch a half-done second placement.
        PlacedPickups again = placePickups(12, *car, *manager, *canvas);
        EXPECT_EQ(again.placed, 0);
        EXPECT_TRUE(log.contains("is equipped already")) << log.text();
    }
    h.step(2);
    EXPECT_EQ(car->getComponents<DaveDevudiCoinManager>().size(), 1u);
    EXPECT_GT(SceneObject::findObjectsWithTag("Clock").size(), 1u);
    auto* coins = car->getComponent<DaveDevudiCoinManager>();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->GameManager);
    ASSERT_TRUE(coins->checkpointmanager);
    EXPECT_GE(coins->checkpointmanager->CheckPoints.size(), 2u);
    // The finish has to be the last checkpoint, and the size check above asks for at least one
    // more before it.
    EXPECT_EQ(coins->checkpointmanager->CheckPoints.back()->name(), "trackend");
    EXPECT_NE(SceneObject::find("StuntManager"), nullptr);
    // StuntUI is hidden while no banner shows, so it is looked up with inactive objects included.
    EXPECT_NE(SceneObject::findIncludingInactive("StuntUI"), nullptr);
    EXPECT_NE(SceneObject::find("PlayerCar/Arrow"), nullptr);
    // On a bare car: a missing layout places nothing and says so.
    SceneObject* bare = SceneObject::create("BareCar");
    LogCapture log;
    // A bare car is used so that the "equipped already" refusal can't hide the missing layout of
    // level 99.
    PlacedPickups none = placePickups(99, *bare, *manager, *canvas);
    EXPECT_EQ(none.placed, 0);
    EXPECT_TRUE(log.contains("the level has no pickups")) << log.text();
}

// The builder has already given this car the pad-driven boost component. Adding the bar must
// switch that component to useBoostSys, or pads and bar would both drive the car.
TEST(PickupLayouts, ACarWithABoostBarBoostsFromTheBarOnly) {
    Harness h;
    Prefs::setInt("loadedlevel", 6);
    buildRaceLevel(6);
    SceneObject* car = SceneObject::find("PlayerCar");
    SceneObject* holder = makeBoostBar(*car, *SceneObject::find("Canvas"));
    h.step(2);
    auto* sys = car->getComponent<CarBoostSys>();
    ASSERT_NE(sys, nullptr);
    EXPECT_TRUE(car->getComponent<StuntBoostContol>()->useBoostSys);
    EXPECT_EQ(sys->wcs.size(), 4u);
    EXPECT_FALSE(holder->activeSelf());
    sys->BoostActive();
    h.step(30);
    EXPECT_TRUE(holder->activeSelf());
    ASSERT_TRUE(sys->bar);
    // 30 steps are half a second, a quarter of a two-second bar, which leaves about 0.75.
    EXPECT_LT(sys->bar->fillAmount, 0.8f);
}

// Plays each level with the bot until the game asks to quit, then checks that enough coins were
// collected. The last line printed is a summary for reading and asserts nothing.
TEST(PickupLayouts, TheBotStillCompletesEveryLevelCollectingPickups) {
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        cc::test::RaceLevelRun r;
        ASSERT_TRUE(r.loadWithBot(level));
        Harness& h = r.h;
        h.step();
        SceneObject* manager = SceneObject::find("Manager");
        ASSERT_NE(manager, nullptr);
        auto* control = manager->getComponent<DaveDevudiLevelControl>();
        // The level builder places the pickups itself.
        ASSERT_NE(SceneObject::find("PlayerCar")->getComponent<DaveDevudiCoinManager>(), nullptr);
        // Counts upward jumps of the race clock. It normally falls a little every step, so a rise
        // of more than 0.5 s means time was added. Two additions in one step count once, and an
        // air-time bonus counts as well.
        int pickedTime = 0;
        float lastClock = 0.0f;
        // GoogleTest allows one stdout capture at a time, so nothing may leave the test between
        // here and GetCapturedStdout.
        testing::internal::CaptureStdout();
        // Gives up after 24000 steps, 400 s at 60 a second. The result is ignored because
        // quitRequested is checked below, once the captured output has been collected.
        h.stepUntil(
            [&] {
                if (control->GameStartet && control->GameTime > lastClock + 0.5f) ++pickedTime;
                // Updated before the start as well, so the first racing step is compared with the
                // real clock and not with zero.
                lastClock = control->GameTime;
                return h.engine().quitRequested();
            },
            60 * 400);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(h.engine().quitRequested());
        EXPECT_GE(control->CoinAmount, control->CoinsToComplete) << out;
        const int stunts = stuntPoints();
        // Stunt points are part of the level's points, so they can never exceed them.
        EXPECT_LE(stunts, control->Points);
        std::printf("%s    pickups: coins=%d points=%d stunts=%d time pickups=%d air=%.2f\n", out.c_str(),
                    control->CoinAmount, control->Points, stunts, pickedTime, control->airtime);
    }
}

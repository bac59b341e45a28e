// Completion: stars, the stored stars, records and unlocks, the coin bank and leaving.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/engine/Scenes.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::InstantAdService;
using cc::game::testing::LevelFixture;
using cc::game::testing::recordSceneLoads;

namespace {
// Coins and points are written after the race has started and before it runs out, so the end of
// the level is scored from exactly these values.
void finish(LevelFixture& f, int coins, int points = 0) {
    f.startRace();
    f.level->CoinAmount = coins;
    f.level->Points = points;
    f.runUntilOver();
}
int starsShown(LevelFixture& f) {
    int n = 0;
    for (auto* s : f.stars) n += s->activeSelf() ? 1 : 0;
    return n;
}
}  // namespace

// On level 2 one, two and three coins give as many stars, and 9 coins still give three. On level 4
// the steps lie at 5 and 7 coins: 4 coins give one star, 6 give two, 7 give three.
TEST(Stars, ByCoinsOnLevelsTwoAndFour) {
    struct Case {
        int level, coins, stars;
        const char* message;
    };
    const Case cases[] = {
        {2, 1, 1, "Level Complete!"}, {2, 2, 2, "Well Done!"}, {2, 3, 3, "Perfect!"}, {2, 9, 3, "Perfect!"},
        {4, 3, 1, "Level Complete!"}, {4, 4, 1, "Level Complete!"}, {4, 5, 2, "Well Done!"},
        {4, 6, 2, "Well Done!"},      {4, 7, 3, "Perfect!"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case starts with an empty bank; otherwise the total below would
        // add up over the cases and not equal this case's coins.
        LevelFixture f;
        f.build(c.level);
        finish(f, c.coins);
        EXPECT_EQ(starsShown(f), c.stars) << c.level << "/" << c.coins;
        EXPECT_EQ(f.message->text, c.message);
        EXPECT_EQ(Prefs::getString("stars" + std::to_string(c.level)), std::to_string(c.stars));
        EXPECT_EQ(f.level->todoaction, "next");
        EXPECT_TRUE(f.nextButton->activeSelf());
        // The unlock is stored under the bare number of the next level, so finishing level 4 sets
        // key "5" to 1.
        EXPECT_EQ(Prefs::getInt(std::to_string(c.level + 1)), 1);
        EXPECT_EQ(Prefs::getInt("totalcoins"), c.coins);
    }
}

TEST(Stars, StoredStarsOnlyImproveAndTheRecordKeepsTheHighest) {
    LevelFixture f;
    // The earlier results are stored before the level is built, and the run with 3 coins and 120
    // points must leave both untouched.
    Prefs::setString("stars4", "2");
    Prefs::setInt("Level4Record", 500);
    f.build(4);
    finish(f, 3, 120);  // one star, lower points
    EXPECT_EQ(Prefs::getString("stars4"), "2");
    EXPECT_EQ(Prefs::getInt("Level4Record"), 500);
    EXPECT_TRUE(f.record->activeSelf());

    LevelFixture g;
    Prefs::setString("stars4", "2");
    Prefs::setInt("Level4Record", 500);
    g.build(4);
    // 8 coins earn three stars against the stored two, and 900 points beat 500, so both values are
    // replaced.
    finish(g, 8, 900);
    EXPECT_EQ(Prefs::getString("stars4"), "3");
    EXPECT_EQ(Prefs::getInt("Level4Record"), 900);
}

TEST(Stars, CountUpsFillTheEndTexts) {
    LevelFixture f;
    f.build(5);
    finish(f, 6, 250);
    f.h.stepSeconds(0.25f);
    // The text ends in " Pts"; atoi reads the leading number and stops there. After a quarter of a
    // second the count must be strictly between 0 and 250, and after three quarters it has reached
    // the end.
    int mid = std::atoi(f.endPoints->text.c_str());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 250);
    f.h.stepSeconds(0.5f);
    EXPECT_EQ(f.endPoints->text, "250 Pts");
    EXPECT_EQ(f.endCoins->text, "6");
}

TEST(Leaving, LastLevelStoresNoUnlockAndNextGoesToTheMainMenu) {
    LevelFixture f;
    std::vector<int> loaded;
    recordSceneLoads(loaded);
    cc::game::testing::makeAdService();
    f.build(20);
    // Level 20 has no successor, so the id is empty, and the checks below make sure that neither
    // "21" nor an empty key is written.
    EXPECT_EQ(f.level->LevelIDToUnlock, "");
    finish(f, 11);
    EXPECT_FALSE(f.nextButton->activeSelf());
    EXPECT_FALSE(Prefs::hasKey("21"));
    EXPECT_FALSE(Prefs::hasKey(""));
    // Nothing is pressed here: the level leaves by itself within this time, and the few extra
    // frames let the scene load come through.
    f.h.stepSeconds(5.5f);
    f.h.step(5);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back(), 1);
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 20);
}

TEST(Leaving, LevelOneNextLoadsLevelTwoWithoutAnAd) {
    LevelFixture f;
    std::vector<int> loaded;
    recordSceneLoads(loaded);
    InstantAdService* ads = cc::game::testing::makeAdService();
    f.build(1);
    finish(f, 1);
    f.level->LoadNextLevel();
    f.h.step(5);
    EXPECT_EQ(ads->requests, 0);
    ASSERT_FALSE(loaded.empty());
    // The scene index is the level number plus two, so level 2 is scene 4, while scene 1 is the
    // main menu.
    EXPECT_EQ(loaded.back(), 4);
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 2);
}

TEST(Leaving, OtherLevelsGoThroughTheAdAndWaitWithoutIt) {
    {
        LevelFixture f;
        std::vector<int> loaded;
        recordSceneLoads(loaded);
        InstantAdService* ads = cc::game::testing::makeAdService();
        f.build(3);
        finish(f, 3);
        f.level->LoadNextLevel();
        f.h.step(5);
        EXPECT_EQ(ads->requests, 1);
        ASSERT_FALSE(loaded.empty());
        EXPECT_EQ(loaded.back(), 6);
    }
    {
        // The first fixture is gone at the closing brace above, and this one makes no ad service.
        // Nobody answers the request, so the load stays pending and the end screen stays up.
        LevelFixture f;
        std::vector<int> loaded;
        recordSceneLoads(loaded);
        f.build(3);
        finish(f, 3);
        f.level->LoadNextLevel();
        f.h.step(5);
        EXPECT_TRUE(loaded.empty());
        EXPECT_TRUE(f.level->LoadScene);
        EXPECT_TRUE(f.endUI->activeSelf());
    }
}

TEST(Leaving, RestartAndMainMenuLoadOnTheReply) {
    struct Case {
        // The button is a pointer to a member function, so one loop body covers both ways of
        // leaving. Restarting level 7 loads its own scene, 7 + 2 = 9.
        void (DaveDevudiLevelControl::*button)();
        int scene;
    };
    for (const Case& c : {Case{&DaveDevudiLevelControl::RestartLevel, 9}, Case{&DaveDevudiLevelControl::GoToMainScene, 1}}) {
        LevelFixture f;
        std::vector<int> loaded;
        recordSceneLoads(loaded);
        cc::game::testing::makeAdService();
        f.build(7);
        f.startRace();
        (f.level->*c.button)();
        EXPECT_FALSE(f.level->LoadMainScene);  // the reply came inside the send
        f.h.step(5);
        ASSERT_FALSE(loaded.empty());
        EXPECT_EQ(loaded.back(), c.scene);
    }
}

TEST(Leaving, TimeOutWithoutContinuesRetriesAfterFiveSeconds) {
    LevelFixture f;
    std::vector<int> loaded;
    recordSceneLoads(loaded);
    cc::game::testing::makeAdService();
    f.build(8);
    f.startRace();
    // With no continues left the time-out ends the level for good, and the pending action becomes
    // a retry of the same level.
    f.level->ContinueAmount = 0;
    f.runUntilOver();
    EXPECT_EQ(f.level->todoaction, "retry");
    f.h.stepSeconds(4.8f);
    EXPECT_TRUE(loaded.empty());
    // This brings the wait to 5.3 seconds, past the five-second delay that 4.8 seconds had not yet
    // reached.
    f.h.stepSeconds(0.5f);
    f.h.step(5);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back(), 10);
}

TEST(WaterDive, EndsWithGameOverAndNoStars) {
    LevelFixture f;
    f.build(9);
    f.startRace();
    f.level->CoinAmount = 4;
    f.level->GameOver("waterdive");
    EXPECT_EQ(f.message->text, "Game Over");
    EXPECT_EQ(starsShown(f), 0);
    EXPECT_TRUE(f.endUI->activeSelf());
    // Coins collected before the dive are still banked, although no star is given.
    EXPECT_EQ(Prefs::getInt("totalcoins"), 4);
    EXPECT_FALSE(f.car->canControl);
}

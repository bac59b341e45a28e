/*
 * Checks that the menu autopilot picks the first open level without stars, both by asking for its
 * choice directly and by letting it play from the main menu into the race scene.
 */
#include "MenuFixture.h"
#include "game/menu/MenuAutopilot.h"
#include "platform/engine/Prefs.h"

namespace cc::test {

using MenuAutopilotTest = MenuTest;

TEST_F(MenuAutopilotTest, PlaysFromTheMenuIntoTheFirstLevelStillToWin) {
    game::MenuAutopilot::setEnabled(true);
    // Levels 1 to 7 are open and 1 to 6 have stars, which leaves 7 as the choice.
    for (int l = 1; l <= 7; ++l) {
        if (l > 1) Prefs::setInt(std::to_string(l), 1);
        if (l < 7) Prefs::setString("stars" + std::to_string(l), "2");
    }
    open(content::kMainMenuSceneName);
    ASSERT_TRUE(h.stepUntil([&] { return activeScene() == "Level7"; }, 600)) << activeScene();
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 7);
}

TEST(MenuAutopilotChoice, FirstOpenLevelWithoutStarsElseTheFirst) {
    Harness h;
    EXPECT_EQ(game::MenuAutopilot::levelToPlay(20), 1);
    Prefs::setString("stars1", "3");
    Prefs::setInt("2", 1);
    // Level 1 has stars and level 2 is open without any, so 2 is chosen.
    EXPECT_EQ(game::MenuAutopilot::levelToPlay(20), 2);
    Prefs::setString("stars2", "1");
    EXPECT_EQ(game::MenuAutopilot::levelToPlay(20), 1) << "every open level has stars";
}

}  // namespace cc::test

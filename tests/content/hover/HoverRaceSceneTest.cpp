/*
 * Plays the hover race scene as a player would, from the main menu through a run to the crash and
 * the store, and checks what shows on the way. The tests share one order: make a Harness, install
 * the build settings, load a scene, step frames and tap, with any screen size, credits or record
 * set before the load. Small helpers look objects up by path and read their text, visibility and
 * screen rectangle, while the race's own state comes from GameSpaceRacerManager. That state is
 * global, so each screen size or scenario gets a Harness of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <tuple>

#include "content/BuildSettings.h"
#include "content/HoverRaceScene.h"
#include "content/MainMenuScene.h"
#include "content/RunAutopilot.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/kits/ObjectPool.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/LevelXManager.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/PowerupManager.h"
#include "tests/content/DrawnContrast.h"

using namespace cc;
using namespace cc::spaceracer;
using cc::test::inkContrast;

namespace {
// Paths ("RunCanvas/MainMenu/PlayButton") name shown objects; plain names any object.
SceneObject* obj(const char* name) {
    // An active object wins; the fallback can hand back a hidden one. Finding an object therefore
    // says nothing about it being on screen, and callers ask for activeInHierarchy or seen()
    // themselves.
    SceneObject* o = SceneObject::find(name);
    return o ? o : SceneObject::findIncludingInactive(name);
}

void clickOn(Harness& h, const char* name) {
    SceneObject* o = obj(name);
    // A fatal assertion leaves only this helper: the calling test goes on after a missing button,
    // and its next check has to notice.
    ASSERT_NE(o, nullptr) << name;
    // The tap goes to a screen position, not to the object, so something else lying there can take
    // it. Two frames then let it take effect before the caller looks.
    h.click(ui::rectTransformOf(*o)->screenPosition());
    h.step(2);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a ending
// at x = 100 and b starting at 100, 100 < 100 is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Shown to the player: active, and no canvas group on the way up fades it out.
bool seen(const char* name) {
    SceneObject* o = obj(name);
    if (!o || !o->activeInHierarchy()) return false;
    // The walk starts at the object itself and ends at the root. An alpha a hair short of 1 counts
    // as fully in, while a parent at 0.5 hides everything below it.
    for (Transform* t = &o->transform(); t; t = t->parent())
        if (auto* g = t->sceneObject().getComponent<ui::CanvasGroup>(); g && g->alpha < 0.99f) return false;
    return true;
}

std::string textOf(const char* name) {
    SceneObject* o = obj(name);
    ui::Text* t = o ? o->getComponent<ui::Text>() : nullptr;
    // The marker carries the name, so a failed comparison tells which text was missing instead of
    // ending at a null pointer.
    return t ? t->text : "<no text " + std::string(name) + ">";
}

// Corners 0 and 2 are taken as the lowest and highest corner, which holds for an unrotated
// rectangle. The name must belong to an existing object with a rect transform.
Rect screenRect(const char* name) {
    Vector2 c[4];
    ui::rectTransformOf(*obj(name))->getWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}
}  // namespace

TEST(HoverRaceScene, TheGaragesHoverButtonOpensTheRaceAndTheRaceLeadsBack) {
    Harness h;
    content::installBuildSettings();
    // Race levels are also loaded by index (level + 2 in the race camera test), so this scene
    // comes after the last of them and leaves their indices alone.
    EXPECT_EQ(Scenes::buildIndexOf(content::kHoverRaceSceneName), Scenes::buildIndexOf("Level20") + 1);
    Scenes::load(content::kMainMenuSceneName);
    h.step(2);
    clickOn(h, "HoverButton");
    ASSERT_TRUE(h.stepUntil([] { return Scenes::activeScene().name == content::kHoverRaceSceneName; }, 120));
    h.stepSeconds(2.0f);
    SceneObject* play = obj("RunCanvas/MainMenu/PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->activeInHierarchy());
    EXPECT_EQ(GameSpaceRacerManager::CurrentState(), GameState::InMenus);
    EXPECT_EQ(obj("PauseButton")->getComponent<ui::CanvasGroup>()->alpha, 0.0f);  // no pause in the menus

    clickOn(h, "RunCanvas/MainMenu/PlayButton");
    ASSERT_TRUE(h.stepUntil([] { return GameSpaceRacerManager::CurrentState() == GameState::Playing; }, 200));
    h.stepSeconds(1.0f);
    // No key is pressed: the truck drives by itself. Distance passing 10 shows that the run really
    // moves and that more than the state has changed.
    EXPECT_GT(GameSpaceRacerManager::instance()->distance(), 10.0f);

    // The pause button pauses; on the pause screen the back key leaves for the scene the player
    // came from.
    EXPECT_EQ(obj("PauseButton")->getComponent<ui::CanvasGroup>()->alpha, 1.0f);
    clickOn(h, "PauseButton");
    EXPECT_EQ(GameSpaceRacerManager::CurrentState(), GameState::Paused);
    h.tapKey(KeyCode::Escape);
    ASSERT_TRUE(h.stepUntil([] { return Scenes::activeScene().name == content::kMainMenuSceneName; }, 120));
}

TEST(HoverRaceScene, TheHoverButtonSitsOnTheBottomRowWithoutCoveringAnotherButton) {
    // Three shapes, 16:9, 20:9 and 4:3, as the room along the bottom row depends on the ratio of
    // width to height.
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
        Harness h;
        // The size is set before the load, so the scene is laid out for it from the start.
        Screen::state().width = w;
        Screen::state().height = hgt;
        content::installBuildSettings();
        Scenes::load(content::kMainMenuSceneName);
        h.step(2);
        const Rect hover = screenRect("HoverButton");
        EXPECT_GE(hover.xMin(), 0.0f) << w;
        EXPECT_LE(hover.xMax(), static_cast<float>(w)) << w;
        EXPECT_NEAR(hover.yMin(), screenRect("PlayButton").yMin(), 0.5f) << w;  // on the row
        for (const char* other : {"PlayButton", "BuyButton", "SettingsButton", "NextCar", "PriceBadge"})
            EXPECT_FALSE(overlap(hover, screenRect(other))) << other << " at " << w;
    }
}

TEST(HoverRaceScene, TheBotsRunIsTheSameForTheSameSeed) {
    // Plays one whole run with the bot and returns its results. The Harness dies with the call, so
    // a second call starts from a new one.
    auto play = [](uint64_t seed) {
        EngineConfig config;
        // The seed has to be in the config before the Harness is built from it.
        config.seed = seed;
        Harness h(config);
        content::installBuildSettings();
        content::setRunAutopilotEnabled(true);
        Scenes::load(content::kHoverRaceSceneName);
        h.step();
        auto* bot = SceneObject::findObjectOfType<content::RunAutopilot>();
        EXPECT_NE(bot, nullptr);
        // ASSERT cannot be used in a lambda that returns a value, so the early return is written
        // out. Its type must match the tuple at the end exactly, because the return type is
        // deduced from both.
        if (!bot) return std::tuple<int, float, int, int>{};
        // The results are read after the run, so the bot must not end the session when it is done.
        bot->quitWhenDone = false;
        bool sawPowerup = false;
        EXPECT_TRUE(h.stepUntil(
            [&] {
                // A powerup can be over long before the run is, so each step looks for one and the
                // flag keeps the answer.
                sawPowerup = sawPowerup || PowerupManager::ActivePowerup() != nullptr;
                return bot->runsReported > 0;
            },
            60 * 60 * 10));
        EXPECT_TRUE(sawPowerup);
        GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
        // Blocks out of the pool and blocks in the level's list must agree: one dropped from the
        // list but never returned to the pool would make the pool's count the larger.
        EXPECT_EQ(ObjectPool::spawnedCount("Blocks"), static_cast<int>(run->levelXManager->blocks.size()));
        return std::tuple{run->runNumber(), run->distance(), run->creditsThisRace, GameSpaceRacerManager::TotalCredits()};
    };
    const auto first = play(4);
    // Two runs that both ended at once would also be equal; this makes sure there was a real run
    // to compare.
    EXPECT_GT(std::get<1>(first), 500.0f);
    // The distance is compared exactly, with no tolerance, so the smallest drift between the two
    // runs fails.
    EXPECT_EQ(play(4), first);
}

TEST(HoverRaceScene, AfterACrashTheRestartScreenShowsTheRunsDistanceTheBestAndTheCredits) {
    struct Case {
        float storedRecord;
        bool newRecord;
    };
    // Any distance beats a stored record of 0, while 50000 is far out of reach for a truck nobody
    // steers, so the two cases bring up the two versions of the screen.
    for (const Case c : {Case{0.0f, true}, Case{50000.0f, false}}) {
        Harness h;
        content::installBuildSettings();
        GameSpaceRacerManager::setRecordDistance(c.storedRecord);
        Scenes::load(content::kHoverRaceSceneName);
        h.stepSeconds(2.0f);
        clickOn(h, "RunCanvas/MainMenu/PlayButton");
        // Nobody steers: the truck runs into the first obstacle in its lane.
        ASSERT_TRUE(h.stepUntil([] { return GameSpaceRacerManager::instance()->continueOffered(); }, 60 * 120));
        h.stepSeconds(3.0f);  // the screen comes in and its numbers count up
        GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
        const std::string distance = metresText(run->distance());
        ASSERT_TRUE(seen("RunCanvas/RestartMenu")) << c.storedRecord;
        // Exactly one of the two versions may show, so both are checked in each case.
        EXPECT_EQ(seen("RunCanvas/RestartMenu/NewRecordScreen"), c.newRecord) << c.storedRecord;
        EXPECT_EQ(seen("RunCanvas/RestartMenu/NormalScreen"), !c.newRecord) << c.storedRecord;
        if (c.newRecord) {
            EXPECT_EQ(textOf("RunCanvas/RestartMenu/NewRecordScreen/NewRecordMeters"), distance);
        } else {
            EXPECT_EQ(textOf("RunCanvas/RestartMenu/NormalScreen/DistanceMeters"), distance);
            EXPECT_EQ(textOf("RunCanvas/RestartMenu/NormalScreen/RecordMeters"), "50000m");
        }
        // A count that never left zero would match a run of no length, so the distance itself must
        // not be zero.
        EXPECT_NE(distance, "0m");
        EXPECT_EQ(textOf("RunCanvas/RestartMenu/CreditScore"), creditsText(static_cast<float>(run->creditsThisRace)));
        EXPECT_TRUE(seen("RunCanvas/RestartMenu/ContinueButton"));
    }
}

TEST(HoverRaceScene, TheStoreShowsTheCreditsThePlayerHas) {
    Harness h;
    content::installBuildSettings();
    GameSpaceRacerManager::setTotalCredits(2345);
    Scenes::load(content::kHoverRaceSceneName);
    h.stepSeconds(2.0f);
    clickOn(h, "RunCanvas/MainMenu/StoreButton");
    h.stepSeconds(1.0f);
    ASSERT_TRUE(seen("RunCanvas/StoreMenu"));
    EXPECT_EQ(textOf("RunCanvas/StoreMenu/CreditText"), "2345");
}

TEST(HoverRaceScene, TheMenuAndTheStoreFitEveryScreenShape) {
    // The shapes run from 4:3 over 16:10 and 16:9 to 20:9.
    for (auto [w, hgt] : {std::pair{1024, 768}, std::pair{1280, 800}, std::pair{1920, 1080}, std::pair{2400, 1080}}) {
        Harness h;
        Screen::state().width = w;
        Screen::state().height = hgt;
        content::installBuildSettings();
        Scenes::load(content::kHoverRaceSceneName);
        h.stepSeconds(2.0f);
        // ADD_FAILURE does not stop the test, so one run lists every problem on every shape.
        for (const std::string& p : ui::screenFitProblems()) ADD_FAILURE() << "menu at " << w << "x" << hgt << ": " << p;
        clickOn(h, "RunCanvas/MainMenu/StoreButton");
        h.stepSeconds(1.0f);
        ASSERT_TRUE(seen("RunCanvas/StoreMenu"));
        for (const std::string& p : ui::screenFitProblems()) ADD_FAILURE() << "store at " << w << "x" << hgt << ": " << p;
    }
}

TEST(HoverRaceScene, EveryStoreRowsStatusCanBeRead) {
    Harness h;
    Screen::state().width = 1920;
    Screen::state().height = 1080;
    // The contrast is measured on what was drawn, and without a window the UI draws only when told
    // to.
    ui::UiSystem::get().setDrawsWhenHeadless(true);
    content::installBuildSettings();
    GameSpaceRacerManager::setTotalCredits(1200);  // the double credits, not the other trucks
    Scenes::load(content::kHoverRaceSceneName);
    h.stepSeconds(2.0f);
    clickOn(h, "RunCanvas/MainMenu/StoreButton");
    h.stepSeconds(1.0f);
    struct Row {
        const char* path;
        const char* status;
    };
    for (const Row r : {Row{"RunCanvas/StoreMenu/Row1/StatusText", "NOT ENOUGH CREDITS"},
                        Row{"RunCanvas/StoreMenu/Row2/StatusText", "NOT ENOUGH CREDITS"},
                        Row{"RunCanvas/StoreMenu/Row3/StatusText", "PURCHASE"}}) {
        EXPECT_EQ(textOf(r.path), r.status);
        EXPECT_GE(inkContrast(*obj(r.path)->getComponent<ui::Text>()), 3.0) << r.path;
    }
}

// Every caption on the run's buttons reads on its plate, as drawn: the menu, the pause screen
// and the restart screen after a crash (Continue, Again, Store, Menu).
TEST(HoverRaceScene, EveryButtonsCaptionReadsOnItsPlate) {
    Harness h;
    Screen::state().width = 1920;
    Screen::state().height = 1080;
    ui::UiSystem::get().setDrawsWhenHeadless(true);
    content::installBuildSettings();
    Scenes::load(content::kHoverRaceSceneName);
    h.stepSeconds(2.0f);
    // Checks the captions of one screen, which must already be up. A failed ASSERT leaves only the
    // lambda, so the screens after it are still visited.
    auto readable = [&](const char* screen, std::initializer_list<const char*> buttons) {
        ASSERT_TRUE(seen(screen)) << screen;
        h.step();  // the draw list of a frame with the screen fully in
        for (const char* b : buttons) {
            // The full path is needed because names repeat: StoreButton is on the menu and on the
            // restart screen, MenuButton on the pause and restart screens.
            const std::string caption = std::string(screen) + "/" + b + "/Text";
            ASSERT_TRUE(seen(caption.c_str())) << caption;
            EXPECT_GE(inkContrast(*obj(caption.c_str())->getComponent<ui::Text>()), 3.0) << caption;
        }
    };
    readable("RunCanvas/MainMenu", {"PlayButton", "StoreButton", "ExitButton"});
    clickOn(h, "RunCanvas/MainMenu/PlayButton");
    ASSERT_TRUE(h.stepUntil([] { return GameSpaceRacerManager::CurrentState() == GameState::Playing; }, 200));
    h.stepSeconds(0.5f);
    clickOn(h, "PauseButton");
    h.stepSeconds(0.5f);
    readable("RunCanvas/PauseMenu", {"ResumeButton", "MenuButton"});
    // A paused run would never reach an obstacle, so it has to go on before the wait for the
    // crash.
    clickOn(h, "RunCanvas/PauseMenu/ResumeButton");
    // Nobody steers: the truck runs into the first obstacle in its lane.
    ASSERT_TRUE(h.stepUntil([] { return GameSpaceRacerManager::instance()->continueOffered(); }, 60 * 120));
    h.stepSeconds(3.0f);
    readable("RunCanvas/RestartMenu", {"ContinueButton", "RestartButton", "StoreButton", "MenuButton"});
}

// A child's tap is never lost behind the cover while it fades out: Play early in the menu's
// first second, when the player comes back to the menu, and once the fade is over; the pause
// button just after a run has started.
TEST(HoverRaceScene, AShownButtonTakesATapWhileTheCoverFadesOut) {
    // What happens before the tap under test: nothing, a run just started, or a run left again
    // through the pause screen.
    enum class Before { Nothing, ARun, ARunToTheMenu };
    struct Case {
        const char* what;
        Before before;
        float after;  // seconds after the menu or the run came up
        const char* tap;
        GameState then;
    };
    const char* play = "RunCanvas/MainMenu/PlayButton";
    for (const Case c : {Case{"Play in the first frames", Before::Nothing, 0.1f, play, GameState::Playing},
                         Case{"Play mid fade", Before::Nothing, 0.5f, play, GameState::Playing},
                         Case{"Play after the fade", Before::Nothing, 1.5f, play, GameState::Playing},
                         Case{"Play back from a run", Before::ARunToTheMenu, 0.3f, play, GameState::Playing},
                         Case{"pause as the run starts", Before::ARun, 0.1f, "PauseButton", GameState::Paused}}) {
        SCOPED_TRACE(c.what);
        Harness h;
        content::installBuildSettings();
        Scenes::load(content::kHoverRaceSceneName);
        h.step();
        auto until = [&h](GameState s) {
            return h.stepUntil([s] { return GameSpaceRacerManager::CurrentState() == s; }, 200);
        };
        if (c.before != Before::Nothing) {
            // These taps only set the case up, so they wait until the cover is gone; the tap under
            // test comes later.
            h.stepSeconds(1.5f);
            clickOn(h, play);
            ASSERT_TRUE(until(GameState::Playing));
        }
        if (c.before == Before::ARunToTheMenu) {
            h.stepSeconds(1.0f);
            clickOn(h, "PauseButton");
            h.stepSeconds(0.5f);
            clickOn(h, "RunCanvas/PauseMenu/MenuButton");
            ASSERT_TRUE(until(GameState::InMenus));
        }
        // The clock for this wait starts when the state was reached, not when the scene was
        // loaded.
        h.stepSeconds(c.after);
        // Active is enough here. seen() would also ask for a finished fade, and the tap is meant
        // to come before that.
        ASSERT_TRUE(obj(c.tap)->activeInHierarchy());
        clickOn(h, c.tap);
        EXPECT_TRUE(until(c.then)) << "the tap was lost";
    }
}

// The Red Truck the player starts with is theirs from the very first start, before any run: its
// row says so without a price, whatever credits the player has, and a tap on it only chooses it.
TEST(HoverRaceScene, TheDefaultTruckShowsAsOwnedFromTheFirstStart) {
    // With 0 credits the truck must not look unaffordable, and with 2000 it must not look like
    // something to buy.
    for (int credits : {0, 2000}) {
        SCOPED_TRACE(credits);
        Harness h;
        content::installBuildSettings();
        GameSpaceRacerManager::setTotalCredits(credits);
        Scenes::load(content::kHoverRaceSceneName);
        h.stepSeconds(1.5f);
        clickOn(h, "RunCanvas/MainMenu/StoreButton");
        h.stepSeconds(1.0f);
        ASSERT_TRUE(seen("RunCanvas/StoreMenu"));
        EXPECT_EQ(textOf("RunCanvas/StoreMenu/Row0/Title"), "Red Truck");
        EXPECT_EQ(textOf("RunCanvas/StoreMenu/Row0/StatusText"), "OWNED");
        // The price is hidden by switching off its Text component, so the component is asked and
        // not the object.
        for (const char* cost : {"RunCanvas/StoreMenu/Row0/CostText", "RunCanvas/StoreMenu/Row0/CostNumber"})
            EXPECT_FALSE(obj(cost)->getComponent<ui::Text>()->enabled()) << cost;
        clickOn(h, "RunCanvas/StoreMenu/Row0");
        EXPECT_EQ(textOf("RunCanvas/StoreMenu/Row0/StatusText"), "ACTIVE");
        // Choosing is free: a charge would show in the case with 2000 credits.
        EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), credits);
    }
}

/*
 * Plays whole runs and checks what they leave behind: banked credits, the stored record, the
 * visible screens and the crash count. The default track of walls makes an unsteered craft crash,
 * while tests about records and collisions use an open road and place their own obstacles. A first
 * crash offers the single continue with the state still Playing; a second one makes the run Dead
 * and banks its credits. Stored values that a test depends on are written after the harness exists
 * and before the scene is built.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "spaceracer/InfoPopup.h"
#include "spaceracer/MenuSystem.h"
#include "spaceracer/RunKeys.h"
#include "tests/spaceracer/RunFixture.h"

using namespace cc;
using namespace cc::spaceracer;
using cc::test::RunScene;

namespace {
bool shown(const char* name) {
    SceneObject* o = SceneObject::findIncludingInactive(name);
    // False for a missing object as well as a hidden one, so a misspelt name would also satisfy a
    // check that something is not shown.
    return o && o->activeInHierarchy();
}

std::string popupText() {
    SceneObject* o = SceneObject::findIncludingInactive("InfoPopup");
    // Reads the message whether or not the pop-up is visible, and gives an empty string if there
    // is none.
    return o ? o->getComponent<InfoPopup>()->text->text : "";
}
}  // namespace

TEST(Run, CrashThenContinueThenSecondCrashEndsTheRunWithItsCreditsBanked) {
    Harness h;
    RunScene s = test::buildRunScene();
    test::startRun(h, s);
    GameSpaceRacerManager::AwardCredits(300, 0);

    ASSERT_TRUE(test::stepToRestartScreen(h, s));
    EXPECT_EQ(s.manager->state, GameState::Playing);  // the offer, not the end
    EXPECT_TRUE(s.manager->continueOffered());
    EXPECT_TRUE(shown("ContinueButton"));
    EXPECT_FALSE(s.craft->sceneObject().activeSelf());
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 0);  // not yet: the run may go on
    const float firstCrashAt = s.manager->distance();
    EXPECT_GT(firstCrashAt, 100.0f);
    h.step(30);
    EXPECT_FLOAT_EQ(s.manager->distance(), firstCrashAt);  // the world stands still

    s.manager->OnContinuePressed();
    // The run is already in the Playing state, so this presses nothing and waits for the craft to
    // come back.
    test::startRun(h, s);
    EXPECT_EQ(GameSpaceRacerManager::amountContinue(), 0);
    EXPECT_EQ(s.craft->continueamount, 0);
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 300);  // the run goes on with its credits

    ASSERT_TRUE(test::stepToRestartScreen(h, s));
    // The one continue is spent, so this crash ends the run, and the credits move to the total.
    EXPECT_EQ(s.manager->state, GameState::Dead);
    EXPECT_FALSE(shown("ContinueButton"));
    EXPECT_GT(s.manager->distance(), firstCrashAt);
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 300);
    EXPECT_EQ(s.craft->crashCount(), 2);

    s.manager->OnShowStorePressed();  // the store never banks a run twice
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 300);
    EXPECT_TRUE(Prefs::hasKey(runKey(kTotalCreditsName)));
}

TEST(Run, EveryWayOutOfARunBanksItsCreditsOnce) {
    struct Case {
        const char* name;
        std::function<void(Harness&, RunScene&)> leave;
    };
    const Case cases[] = {
        {"restart instead of the continue",
         [](Harness& h, RunScene& s) {
             // A failed ASSERT here returns from the lambda alone; the checks in the loop below
             // still run for this case.
             ASSERT_TRUE(test::stepToRestartScreen(h, s));
             s.manager->OnReStartGamePressed();
         }},
        {"main menu instead of the continue",
         [](Harness& h, RunScene& s) {
             ASSERT_TRUE(test::stepToRestartScreen(h, s));
             s.manager->OnShowMainMenu();
         }},
        {"main menu from the pause screen",
         [](Harness& h, RunScene& s) {
             // Lets the run and then the pause last some frames, so the exit is taken from a
             // settled pause and not in the frame it began.
             h.step(20);
             s.manager->PauseGame();
             h.step(30);
             s.manager->OnShowMainMenu();
         }},
        {"store at the continue offer",
         [](Harness& h, RunScene& s) {
             ASSERT_TRUE(test::stepToRestartScreen(h, s));
             s.manager->OnShowStorePressed();
         }},
    };
    for (const Case& c : cases) {
        Harness h;
        RunScene s = test::buildRunScene();
        test::startRun(h, s);
        GameSpaceRacerManager::AwardCredits(250, 0);
        c.leave(h, s);
        // Gives fades and delayed calls time to finish. A second banking in that time would show
        // as 500.
        h.step(200);
        EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 250) << c.name;
        // Leaving from the pause screen must not leave the next screen with time stopped or
        // slowed.
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.name;
    }
}

TEST(Run, TheRecordIsStoredAtCrashPauseAndQuitButNotEveryFrame) {
    Harness h;
    // Written before the scene is built, so the run starts with 50 as the record to beat.
    Prefs::setFloat(runKey(kRecordDistanceName), 50.0f);
    RunScene s = test::buildRunScene([](SceneObject& gen, const RunScene& run) {
        auto* road = SceneObject::create("Road", &gen)->addComponent<ConstantSection>();
        road->block = run.open;
        road->isInfinite = true;
    });
    test::startRun(h, s);
    h.stepSeconds(3.0f);
    ASSERT_GT(s.manager->distance(), 200.0f);
    // The run is past 200 by now, yet the stored record is still the old one; the live value is
    // kept apart in shownRecord.
    EXPECT_FLOAT_EQ(GameSpaceRacerManager::RecordDistance(), 50.0f);
    EXPECT_GT(s.manager->shownRecord(), 200.0f);  // the HUD shows the run beating it

    s.manager->PauseGame();
    const float paused = s.manager->distance();
    EXPECT_FLOAT_EQ(GameSpaceRacerManager::RecordDistance(), paused);
    h.step(10);
    s.manager->ResumeGame();
    h.stepSeconds(1.0f);
    // Another second of play has gone beyond the paused distance, but the stored record stays put
    // until the next crash, pause or quit.
    EXPECT_FLOAT_EQ(GameSpaceRacerManager::RecordDistance(), paused);

    h.engine().requestQuit();
    h.engine().run(1);  // quit callbacks
    EXPECT_GT(GameSpaceRacerManager::RecordDistance(), paused);
}

TEST(Run, TheRestartScreenShowsTheNewRecordPanelByTheRunsVerdict) {
    struct Case {
        float stored;
        bool newRecord;
        bool recordMessage;
    };
    const Case cases[] = {
        {0.0f, true, false},     // the first run ever: a record, without the message
        {100.0f, true, true},    // beaten during the run
        {1.0e6f, false, false},  // far out of reach
    };
    for (const Case& c : cases) {
        Harness h;
        Prefs::setFloat(runKey(kRecordDistanceName), c.stored);
        RunScene s = test::buildRunScene();
        test::startRun(h, s);
        bool sawMessage = false;
        ASSERT_TRUE(h.stepUntil([&] {
            // Remembers the message once seen, since the pop-up may show something else by the
            // time the restart screen is up.
            sawMessage = sawMessage || popupText() == "NEW RECORD!";
            return shown("RestartMenu") && s.manager->continueOffered();
        }));
        EXPECT_EQ(shown("NewRecordScreen"), c.newRecord) << c.stored;
        // Exactly one of the two panels may be visible, so both are checked against the same
        // verdict.
        EXPECT_EQ(shown("NormalScreen"), !c.newRecord) << c.stored;
        EXPECT_EQ(sawMessage, c.recordMessage) << c.stored;
    }
}

TEST(Run, OneObstacleCausesOneCrashAndTheSweepIgnoresTriggersAndTheCraftItself) {
    Harness h;
    RunScene s = test::buildRunScene([](SceneObject& gen, const RunScene& run) {
        auto* road = SceneObject::create("Road", &gen)->addComponent<ConstantSection>();
        road->block = run.open;
        road->isInfinite = true;
    });
    // A bumper the craft got after it woke up, and a trigger volume right ahead: neither is a crash.
    SceneObject* bumper = SceneObject::create("Bumper", &s.craft->sceneObject());
    // The bumper spans z 0.8 to 1.0 and the trigger below 1.0 to 2.0, so both lie directly in the
    // path of the craft's forward sweep.
    bumper->transform().setLocalPosition(Vector3(0, 0, 0.9f));
    bumper->addComponent<BoxCollider>()->setSize(Vector3(2, 1, 0.2f));
    SceneObject* gate = SceneObject::create("Gate");
    gate->transform().setPosition(Vector3(0, 1, 1.5f));
    auto* trigger = gate->addComponent<BoxCollider>();
    trigger->setSize(Vector3(10, 4, 1));
    trigger->setIsTrigger(true);
    test::startRun(h, s);
    h.stepSeconds(1.5f);
    EXPECT_EQ(s.craft->crashCount(), 0);

    // A rock that never moves (it is not part of the track) stays in front after the continue.
    SceneObject* rock = SceneObject::create("Rock");
    rock->transform().setPosition(Vector3(0, 1, 1.5f));
    rock->addComponent<BoxCollider>()->setSize(Vector3(4, 4, 1));
    ASSERT_TRUE(test::stepToRestartScreen(h, s));
    EXPECT_EQ(s.craft->crashCount(), 1);
    // The rock is still in the same place after the continue. The crash count must stay at 1
    // because this obstacle has already been paid for.
    s.manager->OnContinuePressed();
    test::startRun(h, s);
    h.stepSeconds(2.0f);  // well past the invincible half second
    EXPECT_EQ(s.craft->crashCount(), 1);
    EXPECT_EQ(s.manager->state, GameState::Playing);

    SceneObject* second = SceneObject::create("SecondRock");  // a new obstacle is a new crash
    // Its near face is at 1.2 - 0.25 = 0.95, in front of the rock's at 1.0, so the sweep can meet
    // the new obstacle before the old one.
    second->transform().setPosition(Vector3(0, 1, 1.2f));
    second->addComponent<BoxCollider>()->setSize(Vector3(4, 4, 0.5f));
    h.step(3);
    EXPECT_EQ(s.craft->crashCount(), 2);
    // The continue was used on the first rock, so this crash ends the run.
    EXPECT_EQ(s.manager->state, GameState::Dead);
}

TEST(Run, ScreenLookUpsOfUnknownNamesGiveNothingAndTheRunStillStarts) {
    Harness h;
    RunScene s = test::buildRunScene();
    test::startRun(h, s);
    MenuSystem* menus = GameSpaceRacerManager::Menus();
    // Stops the test here if there is no menu system, as the next lines dereference it.
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->GetScreen("NoSuchScreen"), nullptr);
    // Asking for a null screen must leave the current run untouched, which the state check below
    // confirms.
    menus->ShowScreen(nullptr, 0.5f);  // logged, nothing else
    EXPECT_EQ(s.manager->state, GameState::Playing);
}

// The race level's states: mode window, countdown, race clock, time-out, continue, pause.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LevelFixture.h"
#include "platform/engine/Time.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::InstantAdService;
using cc::game::testing::LevelFixture;

TEST(LevelStart, ShowsTheModeWindowAndWaitsWithTheClockStill) {
    LevelFixture f;
    // Level 4 is the first level past the hints and the short clock, so it shows the ordinary
    // start.
    f.build(4);
    EXPECT_EQ(f.level->LevelID, 4);
    EXPECT_TRUE(f.level->modewindow);
    EXPECT_TRUE(f.modeWindow->activeSelf());
    EXPECT_FALSE(f.hint->activeSelf());  // hints only on levels 1 to 3
    EXPECT_FALSE(f.carUI->activeSelf());
    EXPECT_FALSE(f.endUI->activeSelf());
    EXPECT_FLOAT_EQ(f.level->GameTime, 40.0f);
    EXPECT_EQ(f.coinText->text, "0 / 3 Coins");
    EXPECT_EQ(f.pointText->text, "0 Points");
    // Counted from the twelve coins in the scene. It is separate from the goal of 3 in the text
    // above.
    EXPECT_EQ(f.level->LevelCoinAmount, 12);
    // This is a build index, not a level number: level 5 follows, and it sits at 5 + 2 = 7.
    // LevelIDToUnlock below holds the plain level number as text.
    EXPECT_EQ(f.level->NextLevelToLoad, 7);
    EXPECT_EQ(f.level->LevelIDToUnlock, "5");
    // Two seconds is less than the four-second mode wait, so the level is still waiting and the
    // clock must not have moved.
    f.h.stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(f.level->GameTime, 40.0f);
    EXPECT_EQ(f.timeText->text, "00:40");
}

TEST(LevelStart, FirstThreeLevelsRunThirtySecondsWithTheHint) {
    for (int level : {1, 2, 3}) {
        LevelFixture f;
        f.build(level);
        // The fixture asks for 40 seconds, so reading 30 proves that the level itself shortens the
        // clock.
        EXPECT_FLOAT_EQ(f.level->GameTime, 30.0f) << level;
        EXPECT_TRUE(f.hint->activeSelf()) << level;
    }
}

TEST(ModeWindow, WaitingItOutKeepsPointsAndAppliesTheDefaultAtTheStart) {
    LevelFixture f;
    f.build(5);
    // Set while the window is open, to show that waiting it out keeps points where pressing a
    // button clears them.
    f.level->Points = 40;
    // A value unlike any of the presets, so the later 10000 can only come from the default being
    // applied.
    f.car->antiRollFrontHorizontal = 3000;
    f.h.stepUntil([&] { return !f.level->modewindow; }, 600);
    EXPECT_FALSE(f.modeWindow->activeSelf());
    EXPECT_TRUE(f.level->CountdownActive);
    // Still false because nobody chose. The default mode is then applied when the race starts, not
    // when the window closes.
    EXPECT_FALSE(f.level->stabilizerset);
    f.h.stepUntil([&] { return f.level->GameStartet; }, 600);
    EXPECT_EQ(f.level->Points, 40);
    // The default shares the stabiliser and drag values of the medium mode but has half its
    // anti-roll, 10000 against 20000.
    EXPECT_FLOAT_EQ(f.car->antiRollFrontHorizontal, 10000.0f);
    EXPECT_FLOAT_EQ(f.car->antiRollRearHorizontal, 10000.0f);
    EXPECT_TRUE(f.stabiliser->enabled());
    EXPECT_FLOAT_EQ(f.stabiliser->speed, 100.0f);
    EXPECT_FLOAT_EQ(f.stabiliser->stability, 10.0f);
    EXPECT_FLOAT_EQ(f.car->drag, 0.05f);
    EXPECT_FLOAT_EQ(f.car->angularDrag, 0.01f);
}

TEST(ModeWindow, EachButtonAppliesItsModeAndZeroesPoints) {
    // One row per button with the values the car and the stabiliser must have right after the
    // press.
    struct Case {
        void (DaveDevudiLevelControl::*button)();
        bool stabiliserOn;
        float speed, stability, antiRoll, drag, angularDrag;
    };
    const Case cases[] = {
        {&DaveDevudiLevelControl::SetNoStabilisation, false, 2.0f, 0.3f, 3000.0f, 0.0f, 0.05f},
        {&DaveDevudiLevelControl::SetMediumStabilisation, true, 100.0f, 10.0f, 20000.0f, 0.05f, 0.01f},
        {&DaveDevudiLevelControl::SetHardStabilisation, true, 5.0f, 0.75f, 3000.0f, 0.01f, 0.005f},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        f.build(6);
        // Only the medium mode raises the anti-roll, to 20000. The other two rows expect this 3000
        // back, which shows they leave it alone.
        f.car->antiRollFrontHorizontal = f.car->antiRollRearHorizontal = 3000.0f;
        f.level->Points = 25;
        (f.level->*c.button)();
        EXPECT_EQ(f.level->Points, 0);
        EXPECT_EQ(f.pointText->text, "0 Points");
        EXPECT_TRUE(f.level->stabilizerset);
        EXPECT_FALSE(f.level->modewindow);
        EXPECT_FALSE(f.modeWindow->activeSelf());
        // A choice starts the countdown at once, without waiting for the rest of the mode wait.
        EXPECT_TRUE(f.level->CountdownActive);
        EXPECT_EQ(f.stabiliser->enabled(), c.stabiliserOn);
        EXPECT_FLOAT_EQ(f.stabiliser->speed, c.speed);
        EXPECT_FLOAT_EQ(f.stabiliser->stability, c.stability);
        EXPECT_FLOAT_EQ(f.car->antiRollRearHorizontal, c.antiRoll);
        EXPECT_FLOAT_EQ(f.car->drag, c.drag);
        EXPECT_FLOAT_EQ(f.car->angularDrag, c.angularDrag);
        // The chosen mode stays when the race starts.
        f.h.stepUntil([&] { return f.level->GameStartet; }, 600);
        EXPECT_EQ(f.stabiliser->enabled(), c.stabiliserOn);
        // The default mode would have written 10000 at the start. Finding the row's value shows
        // that a choice made earlier keeps the default out.
        EXPECT_FLOAT_EQ(f.car->antiRollRearHorizontal, c.antiRoll);
    }
}

TEST(ModeWindow, ComesBackAfterAResumeAndAChoiceThenZeroesPointsAgain) {
    LevelFixture f;
    f.build(2);
    // One second into the four-second wait, so the window is still open when the pause comes.
    f.h.stepSeconds(1.0f);
    f.level->PauseGame();
    EXPECT_FALSE(f.modeWindow->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Five seconds is more than the whole wait. If it ran during the pause, the window would be
    // gone after the resume.
    f.h.stepSeconds(5.0f);  // the mode wait does not run while paused
    f.level->UnpauseGame();
    EXPECT_TRUE(f.level->modewindow);
    EXPECT_TRUE(f.modeWindow->activeSelf());
    EXPECT_TRUE(f.hint->activeSelf());
    // Points are given again after the resume, so the zero below must come from this second
    // choice.
    f.level->Points = 9;
    f.level->SetHardStabilisation();
    EXPECT_EQ(f.level->Points, 0);
    f.h.stepUntil([&] { return f.level->GameStartet; }, 600);
    EXPECT_TRUE(f.level->GameStartet);
}

TEST(Countdown, CuesFourThreeTwoOneThenStartsTheRace) {
    LevelFixture f;
    f.build(5);
    f.level->SetMediumStabilisation();
    std::vector<std::string> seen;
    int frames = 0;
    // The left side is tested first, so frames is not raised once the race is on and ends as the
    // exact number of steps. The limit of 600 stops a countdown that never ends.
    while (!f.level->GameStartet && frames++ < 600) {
        f.h.step();
        // A cue stays on screen for many frames, so it is recorded only when the text changes.
        // Empty text between cues is skipped.
        if (!f.countDown->text.empty() && (seen.empty() || seen.back() != f.countDown->text))
            seen.push_back(f.countDown->text);
    }
    // The countdown lasts five seconds, yet no cue for five is shown.
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2", "1"}));
    // The expected count is 300 frames, with six either way allowed for rounding.
    EXPECT_NEAR(frames / 60.0f, 5.0f, 0.1f);
    EXPECT_TRUE(f.carUI->activeSelf());
    EXPECT_TRUE(f.gameUI->activeSelf());
    EXPECT_FALSE(f.countHolder->activeSelf());
    EXPECT_TRUE(f.car->canControl);
    EXPECT_EQ(f.countDown->text, "");
    // About one beep a second over the five seconds.
    EXPECT_GE(f.beep->countDownBeeps, 4);
    EXPECT_LE(f.beep->countDownBeeps, 5);
}

TEST(Countdown, PausingDuringItAndResumingRestartsItFromTheTop) {
    LevelFixture f;
    f.build(5);
    f.level->SetMediumStabilisation();
    // About two of the five seconds are left at this point.
    f.h.stepSeconds(3.0f);
    EXPECT_LT(f.level->CurrentCountDown, 2.5f);
    f.level->PauseGame();
    EXPECT_TRUE(f.menuUI->activeSelf());
    EXPECT_FALSE(f.countHolder->activeSelf());
    // The remaining two seconds would run out here if the countdown went on behind the pause menu.
    f.h.stepSeconds(2.0f);
    EXPECT_FALSE(f.level->GameStartet);
    f.level->UnpauseGame();
    // The countdown starts over at 5 instead of going on from about 2, so the player has the full
    // time to get ready.
    EXPECT_FLOAT_EQ(f.level->CurrentCountDown, 5.0f);
    EXPECT_TRUE(f.level->CountdownActive);
    // The checks at 4.5 and 5.1 seconds after the resume lie on both sides of the full countdown.
    f.h.stepSeconds(4.5f);
    EXPECT_FALSE(f.level->GameStartet);
    f.h.stepSeconds(0.6f);
    EXPECT_TRUE(f.level->GameStartet);
}

TEST(Pause, BackKeyPausesARaceAndResumesThroughTheCountdown) {
    LevelFixture f;
    f.build(5);
    f.startRace();
    f.h.stepSeconds(1.0f);
    f.h.tapKey(KeyCode::Escape);
    // The tap is handled by the level's own update, so frames must run before its effect can be
    // read.
    f.h.step(2);
    // Read after the pause has taken effect, so that the frames before it do not count as drift.
    const float clock = f.level->GameTime;
    EXPECT_TRUE(f.level->GamePaused);
    EXPECT_FALSE(f.level->GameStartet);
    EXPECT_FALSE(f.car->canControl);
    f.h.stepSeconds(3.0f);
    EXPECT_FLOAT_EQ(f.level->GameTime, clock);
    // Moved while the menu is open. The resume is what stores the slider and passes it on to the
    // car as 0.8 * 2 = 1.6.
    f.slider->value = 0.8f;
    f.h.tapKey(KeyCode::Escape);
    f.h.step(2);
    EXPECT_FALSE(f.level->GamePaused);
    EXPECT_TRUE(f.level->CountdownActive);
    EXPECT_FLOAT_EQ(Prefs::getFloat("slidersens"), 0.8f);
    EXPECT_FLOAT_EQ(f.car->gyroSensitivity, 1.6f);
    f.h.stepUntil([&] { return f.level->GameStartet; }, 600);
    EXPECT_TRUE(f.car->canControl);
}

// Wherever a child presses back before the end, the race stops under the pause menu, comes back
// through the countdown, and still ends on its end screen with nothing of the pause left over.
TEST(Pause, InEveryPhaseBeforeTheEndTheBackKeyPausesAndTheRaceStillEnds) {
    // enter brings a freshly built level into the phase. Everything after it is the same for all
    // phases.
    struct Case {
        const char* phase;
        std::function<void(LevelFixture&)> enter;
    };
    const Case cases[] = {
        {"mode window", [](LevelFixture& f) { f.h.stepSeconds(1.0f); }},
        {"countdown",
         [](LevelFixture& f) {
             f.level->SetMediumStabilisation();
             f.h.stepSeconds(2.0f);
         }},
        {"race", [](LevelFixture& f) { f.startRace(); }},
        {"countdown after a continue",
         [](LevelFixture& f) {
             // The continue is granted only if a service answers, so it must exist before the
             // end-screen timer runs out.
             cc::game::testing::makeAdService();
             f.startRace();
             f.runUntilOver();
             // Nobody presses anything: the five-second timer takes the continue by itself, and
             // six seconds of frames are enough for it.
             f.h.stepUntil([&] { return f.countHolder->activeSelf(); }, 60 * 6);
             f.h.stepSeconds(1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        LevelFixture f;
        f.build(5);
        c.enter(f);
        // The same key both pauses and resumes, so one more tap further down leads back.
        f.h.tapKey(KeyCode::Escape);
        f.h.step(2);
        EXPECT_TRUE(f.menuUI->activeSelf());
        EXPECT_FALSE(f.gameUI->activeSelf());
        EXPECT_FALSE(f.countHolder->activeSelf());
        EXPECT_FALSE(f.modeWindow->activeSelf());
        EXPECT_FALSE(f.carUI->activeSelf());
        EXPECT_FALSE(f.car->canControl);
        // In the phases before a race the clock stands still anyway. This comparison matters most
        // in the race phase.
        const float clock = f.level->GameTime;
        f.h.stepSeconds(2.0f);
        EXPECT_FLOAT_EQ(f.level->GameTime, clock);

        f.h.tapKey(KeyCode::Escape);
        f.h.step(2);
        EXPECT_FALSE(f.menuUI->activeSelf());
        EXPECT_TRUE(f.gameUI->activeSelf());
        // Holds for the mode window phase too, where the countdown starts with the resume.
        EXPECT_TRUE(f.countHolder->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        // Six seconds covers one full countdown. It would not cover three more seconds of the mode
        // wait followed by the five of the countdown.
        EXPECT_TRUE(f.h.stepUntil([&] { return f.car->canControl; }, 60 * 6));
        EXPECT_TRUE(f.carUI->activeSelf());
        EXPECT_FALSE(f.countHolder->activeSelf());
        // A second of driving must take time off the clock, which shows the race is really running
        // and not just unlocked.
        f.h.stepSeconds(1.0f);
        EXPECT_LT(f.level->GameTime, clock);

        // In the last phase this is the second time-out of the same race.
        f.runUntilOver();
        EXPECT_TRUE(f.endUI->activeSelf());
        EXPECT_FALSE(f.menuUI->activeSelf());
        EXPECT_FALSE(f.gameUI->activeSelf());
        EXPECT_FALSE(f.carUI->activeSelf());
        EXPECT_FALSE(f.countHolder->activeSelf());
    }
}

// The end screen is no race to pause: back leaves it and its five-second timer alone, so the
// offer, the next level or the retry still comes.
TEST(Pause, TheBackKeyLeavesTheEndScreenAndItsTimerAlone) {
    // The coins and continues choose the end screen. The goal is 3, so 0 coins means a time-out
    // and 3 coins a completed level.
    struct Case {
        const char* screen;
        int coins, continues;
        int loads;  // the scene the timer loads, or -1 when it takes the continue
    };
    const Case cases[] = {
        {"continue offer", 0, 1, -1},
        {"time out without continues", 0, 0, 7},
        {"completed", 3, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        LevelFixture f;
        std::vector<int> loaded;
        cc::game::testing::recordSceneLoads(loaded);
        cc::game::testing::makeAdService();
        f.build(5);  // target 3
        f.startRace();
        // Both values are set before the clock runs out, since the end screen is chosen from them
        // at that moment.
        f.level->CoinAmount = c.coins;
        f.level->ContinueAmount = c.continues;
        f.runUntilOver();
        EXPECT_EQ(f.continueMenu->activeSelf(), c.loads < 0);
        // Pressed twice because the key is a toggle during a race. The checks run after each
        // press, so a pause that the second press undoes would still be caught.
        for (int press = 0; press < 2; ++press) {
            f.h.tapKey(KeyCode::Escape);
            f.h.step(2);
            EXPECT_TRUE(f.endUI->activeSelf());
            EXPECT_FALSE(f.menuUI->activeSelf());
            EXPECT_FALSE(f.level->GamePaused);
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        }
        // Together with the four frames spent on the key presses this passes the five-second
        // timer. A timer restarted by a press would not be finished yet.
        f.h.stepSeconds(5.0f);
        if (c.loads < 0) {
            EXPECT_FALSE(f.endUI->activeSelf());
            EXPECT_TRUE(f.countHolder->activeSelf());
            EXPECT_TRUE(f.h.stepUntil([&] { return f.car->canControl; }, 60 * 6));
        } else {
            // Gives a scene load requested by the timer a few frames to be carried out and
            // recorded.
            f.h.step(5);
            EXPECT_EQ(loaded.empty() ? -1 : loaded.back(), c.loads);
        }
    }
}

TEST(Clock, TextAndColour) {
    // Seconds are cut off, not rounded, so 9.99 reads 00:09. A clock that overshoots to -0.01
    // still reads 00:00.
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{75.5f, "01:15"}, Case{60.0f, "01:00"}, Case{9.99f, "00:09"}, Case{0.0f, "00:00"},
                          Case{-0.01f, "00:00"}, Case{605.0f, "10:05"}})
        EXPECT_EQ(DaveDevudiLevelControl::clockText(c.seconds), c.text) << c.seconds;

    LevelFixture f;
    f.build(6);
    f.level->GameStartTimeSeconds = 75.5f;
    f.startRace();
    // Set right before the step, which takes off about 0.017 seconds. The half second on top keeps
    // the text at 01:15 instead of slipping to 01:14.
    f.level->GameTime = 75.5f;
    f.h.step();
    EXPECT_EQ(f.timeText->text, "01:15");
    EXPECT_EQ(f.timeText->color.g, 1.0f);
    // Low enough for the warning: the text turns red within one frame and the beeps begin.
    f.level->GameTime = 9.5f;
    const int before = f.beep->timeOverBeeps;
    f.h.step();
    EXPECT_EQ(f.timeText->color.r, 1.0f);
    EXPECT_EQ(f.timeText->color.g, 0.0f);
    f.h.stepSeconds(5.0f);
    const int beeps = f.beep->timeOverBeeps - before;
    // One beep a second gives about five, and one either way is allowed for where in the second
    // the counting starts.
    EXPECT_GE(beeps, 4);
    EXPECT_LE(beeps, 6);
}

// The clock that ran out in red reads white again once a continue has put a minute back on it,
// through the countdown too, not only once the race is on again.
TEST(Clock, AContinueBringsItBackWhite) {
    LevelFixture f;
    f.build(6);
    cc::game::testing::makeAdService();
    f.startRace();
    // Brings the clock into its red stretch and shortens the wait for the time-out.
    f.level->GameTime = 3.0f;
    f.h.step();
    EXPECT_EQ(f.timeText->color.g, 0.0f) << "red in the last seconds";
    f.runUntilOver();
    // Stops the test here if no continue is on offer, since nothing after it would mean anything
    // then.
    ASSERT_TRUE(f.level->ContinueActive);
    // Called directly instead of waiting for the five-second timer. The service answers at once,
    // so two frames are enough to reach the countdown.
    f.level->Continue();
    f.h.step(2);
    ASSERT_TRUE(f.level->CountdownActive);
    EXPECT_EQ(f.timeText->text, "01:00");
    EXPECT_EQ(f.timeText->color.r, 1.0f);
    // Green separates the two colours: red text has 0 here and white has 1, while the red part is
    // 1 in both.
    EXPECT_EQ(f.timeText->color.g, 1.0f) << "a minute left, in red";
}

TEST(TimeOut, ContinueThenSecondTimeOutRetriesAndBanksCoinsTwice) {
    LevelFixture f;
    f.build(6);  // target 5
    InstantAdService* ads = cc::game::testing::makeAdService();
    f.startRace();
    // Below the goal of 5, so the race ends as a time-out with the one continue still unused.
    f.level->CoinAmount = 2;
    f.level->Points = 70;
    f.runUntilOver();
    EXPECT_EQ(f.message->text, "Time is Up");
    EXPECT_EQ(f.feedback->text, "Continue ?");
    EXPECT_TRUE(f.continueMenu->activeSelf());
    EXPECT_TRUE(f.level->ContinueActive);
    EXPECT_EQ(f.level->todoaction, "continue");
    EXPECT_FALSE(f.nextButton->activeSelf());
    // The coins are already saved at the first time-out, before it is known whether the race goes
    // on.
    EXPECT_EQ(Prefs::getInt("totalcoins"), 2);
    // Five seconds without a press take the continue.
    f.h.stepSeconds(4.9f);
    EXPECT_TRUE(f.level->GameIsOver);
    // The ring empties over the five seconds. With 0.1 seconds left it is near 0.1 / 5 = 0.02, so
    // it lies between the two bounds.
    EXPECT_GT(f.ring->fillAmount, 0.0f);
    EXPECT_LT(f.ring->fillAmount, 0.1f);
    f.h.stepSeconds(0.2f);
    // One request was sent and answered at once. The answer is what ends the game-over state and
    // uses up the continue.
    EXPECT_EQ(ads->requests, 1);
    EXPECT_FALSE(f.level->GameIsOver);
    EXPECT_EQ(f.level->ContinueAmount, 0);
    EXPECT_TRUE(f.level->CountdownActive);
    EXPECT_EQ(f.timeText->text, "01:00");
    // Coins and points carry over into the continued race. Only the clock is set anew, to one
    // minute.
    EXPECT_EQ(f.level->CoinAmount, 2);
    EXPECT_EQ(f.level->Points, 70);
    f.h.stepUntil([&] { return f.level->GameStartet; }, 600);
    f.level->CoinAmount = 3;
    f.runUntilOver();
    // No continue is left after the first one, so the same time-out now leads to a retry.
    EXPECT_EQ(f.level->todoaction, "retry");
    EXPECT_FALSE(f.continueMenu->activeSelf());
    // The whole CoinAmount is added at each time-out: 2 the first time and 3 the second make 5,
    // although the 3 include the earlier 2.
    EXPECT_EQ(Prefs::getInt("totalcoins"), 5);
}

TEST(TimeOut, WithoutAnAdServiceTheEndScreenStays) {
    LevelFixture f;
    f.build(7);
    f.startRace();
    f.runUntilOver();
    EXPECT_EQ(f.level->todoaction, "continue");
    // Longer than the five-second timer, so the continue has been asked for by now and nobody has
    // answered.
    f.h.stepSeconds(8.0f);
    EXPECT_TRUE(f.level->GameIsOver);
    EXPECT_TRUE(f.endUI->activeSelf());
    // The continue is used up by the answer, not by the request, so it is still there.
    EXPECT_EQ(f.level->ContinueAmount, 1);
}

TEST(TimeOut, DevelopmentRunContinuesAtOnceWithThirtySeconds) {
    LevelFixture f;
    f.build(7);
    // There is no ad service in this test. With this flag the continue needs none, and it gives 30
    // seconds instead of 60.
    f.level->developmentRun = true;
    f.startRace();
    f.runUntilOver();
    f.level->Continue();
    EXPECT_FALSE(f.level->GameIsOver);
    EXPECT_FLOAT_EQ(f.level->GameTime, 30.0f);
    EXPECT_TRUE(f.level->CountdownActive);
}

// The on-screen pedals and wheel belong to the race: on a phone they come with the start and
// go with the end, so the end screen shows nothing to drive with.
TEST(Race, OnAPhoneTheDrivingControlsComeAndGoWithTheRace) {
    // The desktop is included to show that the car's panel follows the race there in the same way.
    for (const char* device : {"phone", "tablet", "desktop"}) {
        SCOPED_TRACE(device);
        LevelFixture f(device);
        f.build(5);
        // Hidden in the mode window as well, so nothing can be driven before the start.
        EXPECT_FALSE(f.carUI->activeSelf());
        f.startRace();
        f.h.step();
        EXPECT_TRUE(f.carUI->activeSelf());
        f.runUntilOver();
        // A few more frames make sure that no later update switches the panel on again behind the
        // end screen.
        f.h.step(3);
        EXPECT_TRUE(f.endUI->activeSelf());
        EXPECT_FALSE(f.carUI->activeSelf());
    }
}

TEST(Race, NeverEndsBeforeTheClockRunsOut) {
    LevelFixture f;
    f.build(4);
    f.startRace();
    // Far above the goal of 3. Reaching the goal must not cut the race short.
    f.level->CoinAmount = 50;
    // One of the 40 seconds is left.
    f.h.stepSeconds(39.0f);
    EXPECT_FALSE(f.level->GameIsOver);
    f.level->GameTime += 5.0f;  // a checkpoint
    // With the five added seconds about six were left, so about 1.5 remain. Without them the race
    // would already be over.
    f.h.stepSeconds(4.5f);
    EXPECT_FALSE(f.level->GameIsOver);
    f.runUntilOver();
    // The goal is compared only when the clock has run out, and then a full count gives this text
    // instead of the time-out message.
    EXPECT_EQ(f.message->text, "Perfect!");
}

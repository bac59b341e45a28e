/*
 * Drives the rating prompt and the five-star panel through simulated runs of the app and checks
 * when they appear, what they store and where they lead. A run builds an engine, creates the
 * global object, lets the test preset stored values, then loads a scene, so the components find
 * those values at their start. Answers travel from a tap through the UI into Prefs, the opened
 * links, the analytics recorder or a local server, where the tests read them back. Tests about
 * later runs save Prefs and build the next run on the same data directory.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "content/FiveStarRatingPrefab.h"
#include "content/QuitMenuPrefab.h"
#include "content/RatingPromptPrefab.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "framework/promo/RateItAutomatic.h"
#include "framework/promo/RatingStartTime.h"
#include "framework/promo/quitMenu.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UiElements.h"
#include "tests/tools/makerserver/LocalServer.h"

using namespace cc;

namespace {

// Seconds, the unit that secondsUntilStart() returns, so 10 * kMinute is 600.
constexpr double kMinute = 60.0;

// A data directory kept across runs of the app.
struct Data {
    std::string path;
    Data() {
        // mkdtemp writes the unique name over the six X characters in place, so it needs a
        // writable string that lives until path has copied the result.
        std::string t = (std::filesystem::temp_directory_path() / "cc-rating-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~Data() {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, as an exception leaving a
        // destructor would end the whole test program. Declare Data before the AppRun that uses
        // it, so that the engine is gone before its directory is deleted.
        std::filesystem::remove_all(path, ec);
    }
};

// One run of the app: the menu scene with its quit menu and rating prompt, on stored data
// shared with earlier runs. As at every app start, the per-run flag starts at 0.
class AppRun {
public:
    // The order matters: the engine comes first because everything below works on it, the global
    // object exists before the menu loads, and the before hook runs last ahead of the load, so it
    // can replace any preset.
    explicit AppRun(const std::string& dataDir, bool instantStart = false, std::function<void()> before = {}) {
        EngineConfig config;
        config.dataDir = dataDir;
        h = std::make_unique<Harness>(config);
        test::useLocalServer();
        Screen::state().width = 1280;
        Screen::state().height = 720;
        // The hook captures this, so an AppRun has to stay where it was built while its engine is
        // in use.
        App::setOpenUrlHook([this](const std::string& url) { opened.push_back(url); });
        SceneObject* g = SceneObject::create(kGlobalObjectName);
        // These three pairs come back as the first three fields of the feedback post, with the
        // empty own_apps kept.
        g->addComponent<GlobalVariables>()->global_app_query = "own_apps=&app_name=coconutcup&user_id=device-7";
        dontDestroyOnLoad(g);
        Prefs::setInt(key::kRatingNoMoreSession, 0);
        if (before) before();
        // Scene 0 is left empty because the tests only look at whether it became active: index 0
        // means the app went on to quit, index 1 that it is still in the menu.
        Scenes::setBuildSettings({{0, "PrePostAd", [] {}}, {1, "Menu", [instantStart] {
                                       content::addQuitMenu(0);
                                       content::addRatingPrompt({.instantStart = instantStart});
                                   }}});
        Scenes::load(1);
        h->step(2);  // loaded, then started
    }
    RateItAutomatic* prompt() const { return RateItAutomatic::find(); }
    bool showing() const { return ui::uiElementCentre("RatingCard").has_value(); }
    // While a request is in flight, the wait before the frame gives the network real time to move;
    // otherwise simulated frames could run out before an answer arrives.
    void pump(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(2);
            h->step();
        }
    }
    // Returns false when the element is not on screen, which lets a test assert on the tap itself.
    // Element centres and harness taps count y from opposite edges, so y is flipped: on the 720
    // pixel high screen a centre at 200 is tapped at 520. The two frames afterwards let the tap
    // take effect.
    bool tap(const std::string& name) {
        const std::optional<Vector2> at = ui::uiElementCentre(name);
        if (!at) return false;
        h->tap({at->x, static_cast<float>(Screen::height()) - at->y});
        pump(2);
        return true;
    }
    // The quit menu's way in: back, then quit.
    void quit() {
        // Escape stands for the back key here. A failed assertion below leaves this helper but not
        // the calling test, which then fails at its own checks.
        h->tapKey(KeyCode::Escape);
        pump(2);
        ASSERT_TRUE(tap("quit"));
    }

    std::unique_ptr<Harness> h;
    std::vector<std::string> opened;
};

// Values come in the order they were recorded; with no recorder the list is empty, so a comparison
// with an expected value fails rather than crashes.
std::vector<std::string> analyticsValues(const std::string& event) {
    std::vector<std::string> out;
    if (AnalyticsRecorder* r = Analytics::recorder())
        for (const AnalyticsEvent& e : r->events())
            if (e.name == event) out.push_back(e.value);
    return out;
}

double secondsUntilStart() {
    const std::optional<int64_t> at = storedRatingStartTime();
    // EXPECT is used because ASSERT cannot return from a function with a result. If no time is
    // stored, value_or(0) keeps the arithmetic valid while the test is already marked as failed.
    EXPECT_TRUE(at);
    return static_cast<double>(at.value_or(0) - ratingTicksNow()) / static_cast<double>(kTicksPerSecond);
}

TEST(Rating, TheFirstStartWaitsTenMinutesOfTheClockAndTwoMinutesOfPlay) {
    Data data;
    AppRun run(data.path);
    EXPECT_NEAR(secondsUntilStart(), 10 * kMinute, 1.0);
    struct Step {
        const char* what;
        double playSeconds;   // game time played before asking
        double clockSeconds;  // wall clock moved on besides
        bool shown;
    };
    const Step steps[] = {
        {"half a minute in", 30, 0, false},
        {"three minutes of play, clock not yet there", 150, 0, false},
        {"clock passed", 0, 8 * kMinute, true},
    };
    // The rows build on one another in a single run. Play adds up to 30, 180 and 180 seconds,
    // while the clock reaches 30, 180 and 180 + 480 = 660 seconds, which is past the 600 of the
    // first start. The second row therefore has enough play but not enough clock.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        run.h->stepSeconds(static_cast<float>(s.playSeconds));
        run.h->advanceRealTime(s.clockSeconds);
        run.pump();  // the frame that sees the clock moved
        run.prompt()->activateRating();
        run.pump();
        EXPECT_EQ(run.showing(), s.shown);
    }

    // A passed start time alone is not enough: two minutes of play are.
    Data other;
    // A stored time of 0 lies far in the past, so the clock condition is met from the beginning
    // and the play time alone decides.
    AppRun fresh(other.path, false, [] { Prefs::setString(key::kRatingStartTime, "0"); });
    fresh.h->stepSeconds(60);
    fresh.prompt()->activateRating();
    fresh.pump();
    EXPECT_FALSE(fresh.showing());
    // 60 + 61 = 121 seconds of play, just over the two minutes.
    fresh.h->stepSeconds(61);
    fresh.prompt()->activateRating();
    fresh.pump();
    EXPECT_TRUE(fresh.showing());
}

// The checks bracket the three seconds at 2.8 and 3.2. That is far below the two minutes of play
// activateRating() asks for elsewhere, so this path must not depend on play time, yet it must
// still respect the stored start time.
TEST(Rating, TheInstantStartShowsThreeSecondsAfterTheMenuOpensOnceTheStartTimeHasPassed) {
    for (bool passed : {true, false}) {
        SCOPED_TRACE(passed ? "start time passed" : "first start");
        Data data;
        AppRun run(data.path, true, [passed] { if (passed) Prefs::setString(key::kRatingStartTime, "0"); });
        run.h->stepSeconds(2.8f);
        EXPECT_FALSE(run.showing());
        run.h->stepSeconds(0.4f);
        EXPECT_EQ(run.showing(), passed) << "whatever the play time since the app started";
        if (passed) {
            EXPECT_EQ(analyticsValues("ratingAutomatic_v2"), std::vector<std::string>{"standard_rate_start"});
        }
    }
}

// The checks fall ten seconds apart. The one near 10 s finds the character talking; after the
// switch to Idle, 19.5 s is still before the second check and 20.5 s is past it.
TEST(Rating, AnIdleCharacterBringsThePromptAtTheFirstTenSecondCheckOnceDue) {
    Data data;
    AppRun run(data.path, false, [] { Prefs::setString(key::kRatingStartTime, "0"); });
    auto controller = std::make_shared<AnimatorController>();
    auto& layer = controller->addLayer("Base Layer");
    layer.addState("Talk");
    layer.addState("Idle");
    auto* animator = SceneObject::create("Talking Baby")->addComponent<Animator>();
    animator->runtimeAnimatorController = controller;
    // The animator and the zero wait are set before the routine is started by hand, so its first
    // pass already works with them. Without the zero, the two minutes of play would hide what the
    // idle check does.
    run.prompt()->talkingAnimatorIdleCheck = animator;
    run.prompt()->waitAfterStartSeconds = 0;
    run.prompt()->startRoutine(run.prompt()->checkAnimationIdle());
    run.h->stepSeconds(10.5f);
    EXPECT_FALSE(run.showing()) << "still talking";
    animator->play("Idle");
    run.h->stepSeconds(9.0f);
    EXPECT_FALSE(run.showing()) << "not before the next check";
    run.h->stepSeconds(1.0f);
    EXPECT_TRUE(run.showing());
}

TEST(Rating, ClosesAreCountedAcrossRunsAndTheFourthPushesTheStartTimeBackMostOfADay) {
    Data data;
    for (int runNo = 1; runNo <= 5; ++runNo) {
        SCOPED_TRACE(runNo);
        AppRun run(data.path);
        // Set in the first run alone; later runs must find what the earlier ones saved, or the
        // comparison below would prove nothing.
        if (runNo == 1) Prefs::setString(key::kRatingStartTime, "0");
        const std::string stored = Prefs::getString(key::kRatingStartTime);
        run.quit();
        ASSERT_TRUE(run.showing()) << "the quit prompt ignores the start time";
        ASSERT_TRUE(run.tap("RateClose"));
        EXPECT_EQ(Prefs::getInt(key::kRatingTries), runNo);
        EXPECT_EQ(Prefs::getInt(key::kRatingNoMoreSession), 1);
        if (runNo < 4) {
            EXPECT_EQ(Prefs::getString(key::kRatingStartTime), stored);
        } else {
            // Runs four and five both come here: 0.9 * 86400 is 77760 seconds, or 21.6 hours from
            // now.
            EXPECT_NEAR(secondsUntilStart(), 0.9 * 86400.0, 2.0);
        }
        // The close has set the per-run flag, so a second request is refused. It is asked before
        // the pump, which ends with the menu scene and its prompt replaced by scene 0.
        EXPECT_FALSE(run.prompt()->quitRating()) << "once per run of the app";
        run.pump(5);
        EXPECT_EQ(Scenes::activeScene().buildIndex, 0) << "closing the quit prompt leaves at once";
        // Writes the values to the data directory, from which the next run's new engine reads
        // them.
        Prefs::save();
    }
}

TEST(Rating, TheQuitPromptIgnoresTheStartTimeButNotTheStarsOrTheRunFlag) {
    struct Case {
        const char* what;
        int stars, runFlag;
        bool shown;
    };
    // One row differs from the shown case in a single value: any star count above 0, including the
    // 10 that marks an already rated app, holds the prompt back, and so does the run flag.
    const Case cases[] = {
        {"start time far ahead", 0, 0, true},
        {"two stars given", 2, 0, false},
        {"already rated in the store", 10, 0, false},
        {"closed earlier in this run", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data data;
        AppRun run(data.path);
        // Thirty days ahead, so a prompt that does appear proves that quitting does not look at
        // the start time.
        pushRatingStartTime(30 * 86400.0);
        Prefs::setInt(key::kRatingStars, c.stars);
        // Written after construction, since AppRun's constructor resets this flag to 0.
        Prefs::setInt(key::kRatingNoMoreSession, c.runFlag);
        run.quit();
        EXPECT_EQ(run.showing(), c.shown);
        run.pump(5);
        EXPECT_EQ(Scenes::activeScene().buildIndex, c.shown ? 1 : 0) << "no prompt: straight to the quit scene";
    }
}

// Three runs on one data directory: the first visits the store, the second answers already-done
// and stores 10, the third checks that this mark blocks the prompt and is kept apart from real
// star counts.
TEST(Rating, YesLeadsToTheStoreAndAlreadyDoneEndsThePromptsForGood) {
    Data data;
    {
        AppRun run(data.path);
        run.quit();
        ASSERT_TRUE(run.tap("RateYes"));
        EXPECT_EQ(Prefs::getInt(key::kRatingPositive), 1);
        ASSERT_TRUE(run.tap("RateMe"));
        EXPECT_EQ(run.opened, std::vector<std::string>{"market://details?id=" + App::identifier()});
        EXPECT_EQ(Prefs::getInt(key::kRatingStoreVisited), 1);
        Prefs::save();
    }
    {
        // The next prompt opens on the ask-again screen, with the already-done button.
        AppRun run(data.path);
        run.quit();
        EXPECT_FALSE(ui::uiElementCentre("RateYes").has_value());
        ASSERT_TRUE(run.tap("AlreadyDone"));
        EXPECT_EQ(Prefs::getInt(key::kRatingStars), 10);
        Prefs::save();
    }
    {
        AppRun run(data.path);
        EXPECT_FALSE(run.prompt()->quitRating());
        // An already-rated mark is no star count: a feedback post says 0 stars.
        const WWWForm form = run.prompt()->feedbackForm();
        // Index 4 is the fifth field, stars, in the same order as the full list in the feedback
        // test below.
        EXPECT_EQ(form.fields()[4], (WWWForm::Field{"stars", "0"}));
        // Stars given in the five-star panel stay when already-done is answered.
        Prefs::setInt(key::kRatingStars, 3);
        run.prompt()->deactivateRating("alreadydone");
        // With no stars stored, already-done wrote 10 in the run before; with 3 stored it must
        // leave the 3 alone.
        EXPECT_EQ(Prefs::getInt(key::kRatingStars), 3);
    }
}

TEST(Rating, TheTypedFeedbackReachesTheServerEvenWhenTheQuitSceneLoadsAtOnce) {
    Data data;
    AppRun run(data.path);
    run.quit();
    ASSERT_TRUE(run.tap("RateNo"));
    ASSERT_TRUE(run.tap("FeedbackInput"));
    // The line break, the ampersand and the two-byte UTF-8 letter would be damaged by missing or
    // wrong form encoding. The tap on the input comes first so that the text has a field to go to.
    Input::queueText("Mehr Autos, bitte!\nDanke & tsch\xC3\xBCss");
    run.pump();
    ASSERT_TRUE(run.tap("FeedbackSend"));
    // The scene goes before the post has even left.
    Scenes::load(0);
    run.pump();
    // Waits for both ends of the post: the request has arrived and the VMWebInstance object that
    // outlived the scene change is gone again.
    ASSERT_TRUE(test::pumpUntil(*run.h, [] {
        return !test::localServer().requestsTo("/android/ad/feedback/rating.pl").empty() &&
               !SceneObject::find("VMWebInstance");
    }));
    const auto received = test::localServer().requestsTo("/android/ad/feedback/rating.pl");
    ASSERT_EQ(received.size(), 1u);
    // An empty query shows that the values travel in the body of the post.
    EXPECT_EQ(received[0].query, "");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"own_apps", ""},       {"app_name", "coconutcup"},
        {"user_id", "device-7"}, {"feedback", "Mehr Autos, bitte!\nDanke & tsch\xC3\xBCss"},
        {"stars", "0"},          {"pl", "y"},
        {"os", "android"},       {"appquitmenu", "appquitmenu"},
        {"ratetries", "1"},      {"imageShown", "0"}};
    // Comparing the vectors checks the order of the fields as well as their contents.
    EXPECT_EQ(received[0].fields, fields);
}

TEST(Rating, AfterTheQuitPromptTheQuitSceneLoadsAtOnceOrAfterTwoSecondsOfRealTime) {
    struct Case {
        const char* button;
        const char* screen;  // the button that leads to the screen first
        float seconds;
    };
    const Case cases[] = {{"RateClose", "", 0.0f}, {"FeedbackSend", "RateNo", 2.0f}, {"FeedbackCancel", "RateNo", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Data data;
        AppRun run(data.path);
        run.quit();
        // An empty screen name means the button is already on the first screen, as with RateClose.
        if (*c.screen) {
            ASSERT_TRUE(run.tap(c.screen));
        }
        ASSERT_TRUE(run.tap(c.button));
        // With the time scale at 0, a delay counted in game time would never end, so reaching
        // scene 0 proves it runs on real time.
        Time::setTimeScale(0);  // real time, whatever the game's clock does
        if (c.seconds > 0) {
            // For the two-second rows the menu is still there after about 1.8 seconds and gone
            // after about 2.1; RateClose gets just the 0.3 seconds below.
            run.h->stepSeconds(c.seconds - 0.2f);
            EXPECT_EQ(Scenes::activeScene().buildIndex, 1);
        }
        run.h->stepSeconds(0.3f);
        EXPECT_EQ(Scenes::activeScene().buildIndex, 0);
    }
}

TEST(Rating, AnUnreadableStoredStartTimeIsSetAgainInsteadOfFailing) {
    // The values cover no digits, a sign, trailing letters, a leading space and a number too large
    // for 64 bits. A lenient parser would accept some of them, for example 12 from "12abc".
    for (const char* stored : {"soon", "-5", "12abc", " 7", "99999999999999999999999999"}) {
        SCOPED_TRACE(stored);
        Data data;
        AppRun run(data.path, true, [stored] { Prefs::setString(key::kRatingStartTime, stored); });
        run.pump(3);
        // The bad value is treated like a missing one, so the ten minutes of a first start begin
        // again.
        EXPECT_NEAR(secondsUntilStart(), 10 * kMinute, 1.0);
        run.quit();
        EXPECT_TRUE(run.showing());
    }
}

}  // namespace

namespace {

// The five-star panel in a menu (behind its rate button) or in the post-ad scene.
class FiveStars : public ::testing::Test {
protected:
    // May be called more than once in a test, giving a new engine while opened keeps its entries.
    // The before hook runs with the engine up but the scene not loaded, so the panel sees its
    // presets when it starts.
    void start(bool postAd, std::function<void()> before = {}) {
        h.reset();  // one engine at a time
        h = std::make_unique<Harness>();
        Screen::state().width = 1280;
        Screen::state().height = 720;
        App::setOpenUrlHook([this](const std::string& url) { opened.push_back(url); });
        SceneObject* g = SceneObject::create(kGlobalObjectName);
        g->addComponent<GlobalVariables>()->global_postpread = postAd ? "postad" : "pread";
        dontDestroyOnLoad(g);
        if (before) before();
        Scenes::setBuildSettings({{0, "PrePostAd", [postAd] {
                                       if (postAd) content::addFiveStarRating(false);
                                   }},
                                  {1, "Menu", [] { content::addFiveStarRating(true); }}});
        Scenes::load(postAd ? 0 : 1);
        h->step(2);
    }
    // Flips y as AppRun::tap() does, but steps the engine directly without waiting for network
    // activity.
    bool tap(const std::string& name) {
        const std::optional<Vector2> at = ui::uiElementCentre(name);
        if (!at) return false;
        h->tap({at->x, static_cast<float>(Screen::height()) - at->y});
        h->step(2);
        return true;
    }
    bool visible(const std::string& name) { return ui::uiElementCentre(name).has_value(); }
    std::unique_ptr<Harness> h;
    std::vector<std::string> opened;
};

TEST_F(FiveStars, TheRateButtonWaitsForTheStartTimeAndFiveStarsOfferTheStore) {
    start(false);
    EXPECT_FALSE(visible("RateButton")) << "fifteen minutes after the first start";
    start(false, [] { Prefs::setString(key::kRatingStartTime, "0"); });
    ASSERT_TRUE(tap("RateButton"));
    struct Case {
        const char* star;
        int stored;
        bool rateOffered;
    };
    // The stars are tapped in the order 2, 5, 4 on one open panel, which shows that a later choice
    // overwrites the stored one and that the store offer is withdrawn when five drops to four.
    for (const Case& c : {Case{"Star2", 2, false}, Case{"Star5", 5, true}, Case{"Star4", 4, false}}) {
        SCOPED_TRACE(c.star);
        ASSERT_TRUE(tap(c.star));
        EXPECT_EQ(Prefs::getInt(key::kRatingStars), c.stored);
        EXPECT_EQ(visible("StarsRate"), c.rateOffered);
        EXPECT_EQ(visible("StarsOk"), !c.rateOffered);
    }
    ASSERT_TRUE(tap("Star5"));
    ASSERT_TRUE(tap("StarsRate"));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=" + App::identifier()});
    EXPECT_FALSE(visible("StarsCard"));
    EXPECT_FALSE(visible("RateButton")) << "rated: the button goes";
    EXPECT_FALSE(h->engine().quitRequested()) << "in a menu the app goes on";
}

TEST_F(FiveStars, InThePostAdSceneThePanelOpensOnceAndEveryAnswerEndsTheAppASecondLater) {
    start(true);
    ASSERT_TRUE(visible("StarsCard")) << "it opens by itself";
    ASSERT_TRUE(tap("Star3"));
    ASSERT_TRUE(tap("StarsOk"));
    EXPECT_EQ(Prefs::getInt(key::kRatingPostad), 1);
    // The delay is bracketed: no quit after about 0.8 seconds, a quit after about 1.2.
    h->stepSeconds(0.8f);
    EXPECT_FALSE(h->engine().quitRequested());
    h->stepSeconds(0.4f);
    EXPECT_TRUE(h->engine().quitRequested());
    EXPECT_EQ(h->engine().exitCode(), 0);
    // Answered once: the next post-ad is the post-ad's own.
    start(true, [] { Prefs::setInt(key::kRatingPostad, 1); });
    // The stored mark alone keeps the panel shut, since this start runs on a new engine with the
    // mark set by hand.
    EXPECT_FALSE(visible("StarsCard"));
}

}  // namespace

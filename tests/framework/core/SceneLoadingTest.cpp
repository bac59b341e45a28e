// The framework's ways between scenes: loading with a record of where the player came from,
// returning from a framework scene, fixing a scene's orientation, and the loading spinner.
#include <gtest/gtest.h>

#include "framework/core/FrameworkNames.h"
#include "framework/core/VelmoraController.h"
#include "framework/core/VelmoraLoadLevel.h"
#include "framework/core/Velmora_Orientation.h"
#include "framework/core/eventSystemCheck.h"
#include "framework/core/loadingActivityIndicator.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/EventSystem.h"

using namespace cc;
using Orientation = Velmora_Orientation::VGP_OrientationType;

namespace {
// The ad object's stand-in: answers every request at once, as a premium app's would.
struct InstantAds : Component {
    // The kinds of request in the order they came, so a test can check both which message was sent
    // and how often.
    std::vector<std::string> asked;
    void onCreate() override {
        on(kShowVideoAd, &InstantAds::showPlain);
        on(kShowVideoAdInstant, &InstantAds::showInstant);
    }
    void answer(const std::string& kind, const Value& v) {
        asked.push_back(kind);
        // A request whose value holds no scene object is still recorded but gets no answer. The
        // answer goes back to the sender, which is how a waiting loader learns that it may go on.
        if (auto* sender = v.as<SceneObject>()) sender->sendMessage(kVideoAdFinished, Value(false));
    }
    void showPlain(const Value& v) { answer("plain", v); }
    void showInstant(const Value& v) { answer("instant", v); }
};

// The scene's orientation object, set up before it starts its work.
void orientationObject(Orientation type) {
    SceneObject* o = SceneObject::create(kOrientationObjectName);
    // Adding the component to an active object would start the fix before orientationType is set.
    o->setActive(false);
    o->addComponent<Velmora_Orientation>()->orientationType = type;
    o->setActive(true);
}

// Gives each test an engine with five scenes, Scene0 to Scene4, whose build indexes match their
// names. There is no SetUp: a test calls start() itself, which lets it choose the device and,
// inside a loop, begin each case with a fresh engine.
struct ScenesFixture : ::testing::Test {
    std::unique_ptr<Harness> h;
    // Read when scene 0 is built, so a change has to come before start().
    Orientation firstSceneOrientation = Orientation::Landscape;

    void start(const std::string& device = "desktop") {
        EngineConfig c;
        c.devicePreset = device;
        // Without this reset, make_unique would build the new engine before the assignment
        // destroyed the old one.
        h.reset();  // one engine at a time
        h = std::make_unique<Harness>(c);
        std::vector<SceneEntry> table;
        for (int i = 0; i < 5; ++i)
            table.push_back({i, "Scene" + std::to_string(i), [this, i] {
                                 // The builder runs after the loop has ended, so it holds its own
                                 // copy of i. It reads the orientation through this, at build
                                 // time.
                                 SceneObject::create("content of " + std::to_string(i));
                                 if (i == 0) orientationObject(firstSceneOrientation);
                             }});
        Scenes::setBuildSettings(table);
        Scenes::load(0);
        h->step();
    }
    // Gives up after 20 steps without failing the test, so callers check the active scene
    // themselves afterwards.
    void stepUntilScene(int index) {
        for (int i = 0; i < 20 && Scenes::activeScene().buildIndex != index; ++i) h->step();
    }
};
}  // namespace

TEST_F(ScenesFixture, LoadLevelRecordsTheSceneAndItsOrientationThenLoadsInTheBackground) {
    start();
    auto* loader = SceneObject::create("Loader")->addComponent<VelmoraLoadLevel>();
    // Starts at 1 so that the 0 below proves LoadLevel cleared it. A controller that finds 0 here
    // treats the visit as new and resets the points.
    Prefs::setInt(key::kPointsSet, 1);
    loader->LoadLevel(3);
    EXPECT_EQ(Prefs::getInt(key::kPointsSet), 0);
    EXPECT_EQ(Prefs::getString(key::kOriginalLevel), "Scene0");
    // Matches the orientation object that the fixture puts into scene 0.
    EXPECT_EQ(Prefs::getString(key::kOriginalOrientation), "landscape");
    // The call only begins the load. The scene changes in a later frame, hence the stepping that
    // follows.
    EXPECT_TRUE(Scenes::isLoading());
    stepUntilScene(3);
    EXPECT_EQ(Scenes::activeScene().buildIndex, 3);
}

TEST_F(ScenesFixture, LoadLevelWithInterstitialLoadsOnTheAdsAnswerOrAtOnceWithoutAds) {
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds ? "with ads" : "without ads");
        // A fresh engine for each pass, so nothing from one pass can reach the other.
        start();
        InstantAds* ads = nullptr;
        if (withAds) {
            SceneObject* o = SceneObject::create(kVideoAdsObjectName);
            ads = o->addComponent<InstantAds>();
            // The ads object has to survive the change to Scene2, because its list of requests is
            // read after that.
            dontDestroyOnLoad(o);
        }
        SceneObject::create("Loader")->addComponent<VelmoraLoadLevel>()->LoadLevelWithInterstitial("Scene2");
        stepUntilScene(2);
        EXPECT_EQ(Scenes::activeScene().buildIndex, 2);
        if (ads) {
            // Exactly one request, and of the instant kind. A plain request or a repeated one
            // would fail here.
            EXPECT_EQ(ads->asked, (std::vector<std::string>{"instant"}));
        }
    }
}

TEST_F(ScenesFixture, ControllerReturnsToTheRecordedSceneOrTheMainMenuAfterTheAd) {
    struct Case {
        const char* recorded;
        int expected;
    };
    // Scene4 is in the table and is used. An empty record and a name that is not in the table both
    // fall back to build index 1.
    for (const Case c : {Case{"Scene4", 4}, Case{"", 1}, Case{"NoSuchScene", 1}}) {
        SCOPED_TRACE(c.recorded);
        start();
        Prefs::setString(key::kOriginalLevel, c.recorded);
        // Stands for a paused game. The exit has to set the scale back to 1, or the next scene
        // would start frozen.
        Time::setTimeScale(0);
        auto* controller = SceneObject::create("Controller")->addComponent<VelmoraController>();
        // No ads object exists in this test, so the exit must reach the next scene without an ad's
        // answer.
        controller->exit();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        stepUntilScene(c.expected);
        EXPECT_EQ(Scenes::activeScene().buildIndex, c.expected);
        // The scene being left is recorded too, whichever target was chosen.
        EXPECT_EQ(Prefs::getString(key::kName), "Scene0");
    }
}

TEST_F(ScenesFixture, ControllerResetsTheVisitsPointsOnceAndCounts) {
    start();
    Prefs::setInt(key::kPoints, 70);
    // Zero marks a new visit, so adding the controller wipes the 70 points.
    Prefs::setInt(key::kPointsSet, 0);
    auto* controller = SceneObject::create("Controller")->addComponent<VelmoraController>();
    EXPECT_EQ(Prefs::getInt(key::kPoints), 0);
    controller->addPoints(5);
    controller->addPoints(7);
    // A second controller in the same visit must not reset again: 5 + 7 = 12 has to remain.
    SceneObject::create("Controller again")->addComponent<VelmoraController>();
    EXPECT_EQ(Prefs::getInt(key::kPoints), 12) << "the same visit keeps its points";
    // Replaces the total instead of adding to it: 3, not 15.
    controller->setPoints(3);
    EXPECT_EQ(Prefs::getInt(key::kPoints), 3);
}

TEST_F(ScenesFixture, OrientationFixTurnsOnlyScenesOfTheOtherOrientation) {
    struct Case {
        const char* name;
        ScreenOrientation start;
        Orientation type;
        ScreenOrientation expectOrientation;
        int w, h;
    };
    // Two rows need a turn and two do not. Width and height swap with the turn, so a wrong size
    // shows up even when the orientation itself is right.
    const Case cases[] = {
        {"landscape scene on a portrait screen", ScreenOrientation::Portrait, Orientation::Landscape,
         ScreenOrientation::LandscapeLeft, 1920, 1080},
        {"landscape scene in landscape", ScreenOrientation::LandscapeLeft, Orientation::Landscape,
         ScreenOrientation::LandscapeLeft, 1920, 1080},
        {"portrait scene on a landscape screen", ScreenOrientation::LandscapeLeft, Orientation::Portrait,
         ScreenOrientation::Portrait, 1080, 1920},
        {"both, portrait", ScreenOrientation::Portrait, Orientation::Both, ScreenOrientation::Portrait, 1080, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("phone");
        // Has to follow start(), since scene 0 brings its own landscape object, which would
        // otherwise override the case's starting orientation.
        Screen::setOrientation(c.start);
        // No step follows: the turn must be complete as soon as the object is activated.
        orientationObject(c.type);
        EXPECT_EQ(Screen::orientation(), c.expectOrientation);
        EXPECT_EQ(Screen::width(), c.w);
        EXPECT_EQ(Screen::height(), c.h);
        EXPECT_FALSE(Screen::autorotateToPortrait() || Screen::autorotateToLandscapeLeft() ||
                     Screen::autorotateToLandscapeRight() || Screen::autorotateToPortraitUpsideDown())
            << "auto-rotation stays off";
    }
}

TEST_F(ScenesFixture, TheIndicatorStaysTwoFramesAfterALoadAndItsTimerRunsOnRealTime) {
    start();
    SceneObject* o = SceneObject::create(kLoadingIndicatorObjectName);
    auto* indicator = o->addComponent<loadingActivityIndicator>();
    indicator->loadImage = std::make_shared<Texture2D>(16, 16);
    h->step();
    Scenes::loadAsync(2);
    h->step();
    EXPECT_TRUE(indicator->ObjectActive);
    stepUntilScene(2);
    // One entry per frame after the arrival in scene 2. A frame counts as shown only if the object
    // is active and its timer has not gone below zero.
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        h->step();
        shown.push_back(indicator->ObjectActive && indicator->ObjectActiveTimer >= 0);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
    EXPECT_NE(SceneObject::find(kLoadingIndicatorObjectName), nullptr) << "kept across scenes";

    // Behind a paused game (time scale 0) the timer still ends.
    Time::setTimeScale(0);
    // The timer lasts 0.5 seconds: still running at 0.3, over at 0.3 + 0.5 = 0.8. Measured in
    // scaled time it would never end here.
    indicator->startRoutine(indicator->loadingTimer(0.5f));
    h->stepSeconds(0.3f);
    EXPECT_TRUE(indicator->ObjectActive);
    h->stepSeconds(0.5f);
    EXPECT_FALSE(indicator->ObjectActive);
}

TEST(EventSystemCheck, ASceneWithoutAnEventSystemGetsItsOwnAfterAMoment) {
    for (bool sceneHasOne : {false, true}) {
        SCOPED_TRACE(sceneHasOne ? "the scene has one" : "the scene has none");
        Harness h;
        if (sceneHasOne) SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
        SceneObject* spare = SceneObject::create("Spare EventSystem");
        spare->addComponent<ui::EventSystem>();
        // The spare starts switched off, so only the check can bring it to life.
        spare->setActive(false);
        auto* check = SceneObject::create("Check")->addComponent<eventSystemCheck>();
        check->myEventSystem = Ref<SceneObject>(spare);
        h.stepSeconds(0.1f);
        EXPECT_FALSE(spare->activeSelf()) << "not before 0.2 s";
        // 0.1 + 0.2 = 0.3 seconds, past the 0.2 second wait. The spare wakes only if the scene has
        // no event system of its own.
        h.stepSeconds(0.2f);
        EXPECT_EQ(spare->activeSelf(), !sceneHasOne);
        EXPECT_NE(ui::EventSystem::current(), nullptr) << "touches work either way";
    }
}

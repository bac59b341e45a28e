// The screen optimizer as a device meets it: frames of a given length in the first scene pick
// a reduction, the main menu appears at the reduced size once the pre-ad is left, later scenes
// of either orientation get the reduction turned their way, and the post-ad gets the full size.
#include <gtest/gtest.h>

#include "framework/core/CheckOptimization.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/OptimizeScreen.h"
#include "framework/core/Velmora_Orientation.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/render/QualitySettings.h"

using namespace cc;

namespace {
// The pre-ad's part the optimizer relies on: it names the scene that follows.
struct PreAdStandIn : Component, PreAdNextScene {
    int nextSceneIndex() const override { return 1; }
};

struct Device {
    std::unique_ptr<Harness> h;
    bool landscapeMenu = false;
    std::function<void(OptimizeScreen&)> configure;

    explicit Device(double frameTime, std::function<void(OptimizeScreen&)> settings = {},
                    const std::string& preset = "phone-portrait")
        : configure(std::move(settings)) {
        EngineConfig c;
        c.devicePreset = preset;
        c.frameTime = frameTime;
        h = std::make_unique<Harness>(c);
        Scenes::setBuildSettings({
            {0, kPrePostAdSceneName,
             [this] {
                 auto* o = SceneObject::create(kOptimizerObjectName)->addComponent<OptimizeScreen>();
                 if (configure) configure(*o);
                 SceneObject::create("Check Optimization")->addComponent<CheckOptimization>();
                 SceneObject::create(kPreAdObjectName)->addComponent<PreAdStandIn>();
             }},
            {1, "RaziVoduMainScene",
             [this] {
                 if (landscapeMenu) {
                     SceneObject* o = SceneObject::create(kOrientationObjectName);
                     o->setActive(false);  // the fix runs at creation: settings first
                     o->addComponent<Velmora_Orientation>()->orientationType =
                         Velmora_Orientation::VGP_OrientationType::Landscape;
                     o->setActive(true);
                 }
                 SceneObject::create(kOptimizerObjectName)->addComponent<OptimizeScreen>();
             }},
        });
        coldStart();
    }
    // A run of the app: a fresh global object, then the first scene.
    void coldStart() {
        SceneObject* g = SceneObject::create(kGlobalObjectName);
        g->addComponent<GlobalVariables>()->global_postpread = "pread";
        dontDestroyOnLoad(g);
        Scenes::load(0);
        h->step(15);  // the measurement and the held load of the main menu
    }
    // The player closes the pre-ad.
    bool leavePreAd() {
        OptimizeScreen::find()->LoadLevelAndOptimize(1);
        return runUntilScene(1);
    }
    bool runUntilScene(int index) {
        for (int i = 0; i < 60; ++i) {
            if (Scenes::activeScene().buildIndex == index && !Scenes::isLoading()) {
                h->step(4);  // a later scene's optimizer applies its size over a few frames
                return true;
            }
            h->step();
        }
        return false;
    }
};
}  // namespace

TEST(Optimizer, TheFrameTimeChoosesTheDividerTheMainMenuAppearsWith) {
    struct Case {
        double frameTime;
        int width, height;
        bool slow;
    };
    const Case cases[] = {{0.035, 1080, 1920, false}, {0.055, 540, 960, true}, {0.065, 540, 960, true},
                          {0.075, 432, 768, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        Device d(c.frameTime);
        EXPECT_EQ(Scenes::activeScene().buildIndex, 0) << "the main menu waits behind the pre-ad";
        ASSERT_TRUE(d.leavePreAd());
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        GlobalVariables* g = GlobalVariables::find();
        EXPECT_EQ(g->optimizeAppSlow, c.slow);
        EXPECT_EQ(g->optimizeOriginalWidth, 1080);
        EXPECT_EQ(g->optimizeOriginalHeight, 1920);
        EXPECT_EQ(g->newResolutionWidth, c.width);
    }
}

TEST(Optimizer, ALandscapeSceneOnAPortraitDeviceGetsTheReductionTurnedNotStretched) {
    Device d(0.055);
    d.landscapeMenu = true;
    ASSERT_TRUE(d.leavePreAd());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
}

TEST(Optimizer, ThePostAdGetsTheFullSizeAndTheGameScenesTheReducedOne) {
    Device d(0.055);
    ASSERT_TRUE(d.leavePreAd());
    ASSERT_EQ(Screen::width(), 540);
    GlobalVariables::find()->global_postpread = "postad";
    Scenes::load(0);
    ASSERT_TRUE(d.runUntilScene(0));
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Scenes::load(1);
    ASSERT_TRUE(d.runUntilScene(1));
    EXPECT_EQ(Screen::width(), 540);
}

TEST(Optimizer, AFreshStartAfterAConsentWithdrawalLoadsTheMainMenuAgain) {
    Device d(0.035);
    ASSERT_TRUE(d.leavePreAd());
    // The withdrawal: the global object goes with the scene, and the app starts over.
    Scenes::moveObjectToActiveScene(SceneObject::find(kGlobalObjectName));
    Scenes::load(0);
    d.h->step();
    ASSERT_EQ(GlobalVariables::find(), nullptr);
    d.coldStart();
    EXPECT_EQ(Scenes::activeScene().buildIndex, 0);
    EXPECT_TRUE(d.leavePreAd()) << "the new run holds its own load of the main menu";
}

TEST(Optimizer, ATestFlagForcesItsLevelWithAWarning) {
    LogCapture log;
    Device d(0.02, [](OptimizeScreen& o) { o.testSlowVersionLevel3 = true; });
    ASSERT_TRUE(d.leavePreAd());
    EXPECT_EQ(Screen::width(), 540) << "level 3 divides by 2 however fast the frames";
    EXPECT_TRUE(log.contains("testSlowVersion is still active for test in Optimize Screen Resolution!!!!"));
}

TEST(Optimizer, TheQualityPresetFollowsTheProcessorCount) {
    struct Case {
        const char* device;  // phone-low has 2 processors, phone 8
        bool low, middle, high;
        const char* expected;  // "" keeps the current preset
    };
    const Case cases[] = {
        {"phone-low", true, true, true, "Fastest"},
        {"phone", false, true, true, "Good"},
        {"phone", false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.expected);
        EngineConfig config;
        config.devicePreset = c.device;
        Harness h(config);
        // Start from a preset none of the cases picks, so every change shows.
        QualitySettings::setQualityLevel(static_cast<int>(QualitySettings::levels().size()) - 1);
        const int before = QualitySettings::getQualityLevel();
        auto* o = SceneObject::create(kOptimizerObjectName)->addComponent<OptimizeScreen>();
        o->androidLowActive = c.low;
        o->androidMiddleActive = c.middle;
        o->androidHighActive = c.high;
        o->calculateOptimization();
        if (*c.expected) EXPECT_EQ(QualitySettings::current().name, c.expected);
        else EXPECT_EQ(QualitySettings::getQualityLevel(), before);
    }
}

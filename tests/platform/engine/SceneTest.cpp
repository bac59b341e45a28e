/*
 * Drives the engine one frame at a time to check scene switching, object persistence, background
 * loading and template lifetime. The fixture registers three buildable scenes plus two listeners
 * that append to one event list. Tests request a load, step the harness, then look up by name the
 * object a builder creates to tell which scene is live. Except for a load made before the first
 * frame, a request changes nothing until a later step, so the step between request and check
 * matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"

using namespace cc;

namespace {
struct SceneFixture : ::testing::Test {
    Harness h;
    std::vector<std::string> events;
    void SetUp() override {
        Scenes::setBuildSettings({
            {0, "PrePostAd", [] { SceneObject::create("first"); }},
            {1, "RaziVoduMainScene", [] { SceneObject::create("menu"); }},
            {2, "LevelSelection", [] { SceneObject::create("levels"); }},
        });
        // The suffix records whether the scene's object could be found when the notice fired. Only
        // two names are looked up: "menu" for RaziVoduMainScene and "levels" for any other scene.
        // Loading PrePostAd therefore gives "loaded:PrePostAd-" even though its own object "first"
        // exists.
        Scenes::addSceneLoadedListener([this](const SceneInfo& s) {
            events.push_back("loaded:" + s.name + (SceneObject::find(s.name == "RaziVoduMainScene" ? "menu" : "levels") ? "+" : "-"));
        });
        Scenes::addActiveSceneChangedListener([this](const SceneInfo&, const SceneInfo& to) { events.push_back("active:" + to.name); });
    }
};
}  // namespace

TEST_F(SceneFixture, ImmediateLoadTakesEffectAtTheEndOfTheFrame) {
    Scenes::load(0);
    h.step();
    ASSERT_EQ(Scenes::activeScene().name, "PrePostAd");
    // True means the request was accepted, not that the scene is there: loading stays pending
    // until the next step.
    EXPECT_TRUE(Scenes::load("RaziVoduMainScene"));
    EXPECT_TRUE(Scenes::isLoading());
    EXPECT_NE(SceneObject::find("first"), nullptr);  // old objects still there this frame
    h.step();
    EXPECT_EQ(SceneObject::find("first"), nullptr);
    EXPECT_NE(SceneObject::find("menu"), nullptr);
    EXPECT_FALSE(Scenes::isLoading());
    EXPECT_EQ(Scenes::activeScene().buildIndex, 1);
    // The notices come after the new scene's objects exist.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded:PrePostAd-", "active:PrePostAd", "loaded:RaziVoduMainScene+",
                                                "active:RaziVoduMainScene"}));
}

// The app's first scene is built before the first frame, so that frame already draws it; once
// frames run, the same call is an ordinary load at the end of the frame.
TEST_F(SceneFixture, TheFirstSceneLoadedBeforeTheFirstFrameIsThereInThatFrame) {
    // This local dies before the fixture's engine does, so the recorder pointing at it must be
    // gone by the end of the body. The last load, which replaces scene 0, sees to that.
    test::Journal journal;
    Scenes::setBuildSettings({
        {0, "PrePostAd", [&] { SceneObject::create("first")->addComponent<test::Recorder>(journal, "first"); }},
        {1, "RaziVoduMainScene", [] { SceneObject::create("menu"); }},
    });
    {
        LogCapture cap;
        // No entry has index 9, so the call fails with one error and sends no notice. The capture
        // sits in its own block to count this call alone.
        EXPECT_FALSE(Scenes::loadBeforeFirstFrame(9));
        EXPECT_EQ(cap.countAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(events.empty());
    }
    ASSERT_TRUE(Scenes::loadBeforeFirstFrame(0));
    EXPECT_EQ(Scenes::activeScene().name, "PrePostAd");
    EXPECT_NE(SceneObject::find("first"), nullptr);
    EXPECT_FALSE(Scenes::isLoading());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded:PrePostAd-", "active:PrePostAd"}));
    // Create and enable run inside the load call itself, while start waits for the first step.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"first:create", "first:enable"}));
    h.step();
    // Its components start and update in the first frame.
    EXPECT_LT(journal.indexOf("first:start"), journal.indexOf("first:update"));
    EXPECT_EQ(journal.count("first:update"), 1);

    // A frame has run by now, so the same function only queues the load and still returns true.
    EXPECT_TRUE(Scenes::loadBeforeFirstFrame(1));
    EXPECT_NE(SceneObject::find("first"), nullptr) << "too late: it waits for the end of the frame";
    EXPECT_TRUE(Scenes::isLoading());
    h.step();
    EXPECT_EQ(Scenes::activeScene().buildIndex, 1);
    EXPECT_EQ(SceneObject::find("first"), nullptr);
}

TEST_F(SceneFixture, OutOfRangeOrUnknownScenesChangeNothing) {
    Scenes::load(1);
    h.step();
    // Capturing starts after the valid load, so the three errors counted below belong to the three
    // bad requests: index 17, an unknown name and index -1.
    LogCapture cap;
    EXPECT_FALSE(Scenes::load(17));
    EXPECT_FALSE(Scenes::load("Nowhere"));
    EXPECT_EQ(Scenes::loadAsync(-1), nullptr);
    h.step();
    EXPECT_EQ(cap.countAtLeast(LogLevel::Error), 3);
    EXPECT_EQ(Scenes::activeScene().buildIndex, 1);
    EXPECT_NE(SceneObject::find("menu"), nullptr);
}

TEST_F(SceneFixture, PersistentObjectsSurviveAndMovingBackUnkeepsThem) {
    Scenes::load(0);
    h.step();
    SceneObject* global = SceneObject::create("_VM Global Variable - do not destroy");
    dontDestroyOnLoad(global);
    // Created after its parent was made persistent, the child shows that persistence comes from
    // the parent and needs no call of its own.
    SceneObject* child = SceneObject::create("child", global);
    Scenes::load(1);
    h.step();
    EXPECT_EQ(SceneObject::find("_VM Global Variable - do not destroy"), global);
    EXPECT_TRUE(child->isPersistent());
    // Ends the persistence, so the load of scene 2 destroys the object that survived the load of
    // scene 1.
    Scenes::moveObjectToActiveScene(global);
    Scenes::load(2);
    h.step();
    EXPECT_EQ(SceneObject::find("_VM Global Variable - do not destroy"), nullptr);
}

TEST_F(SceneFixture, HeldBackgroundLoadStopsAtNinetyPercentUntilAllowed) {
    Scenes::load(0);
    h.step();
    auto op = Scenes::loadAsync("RaziVoduMainScene");
    ASSERT_NE(op, nullptr);
    // Must be set before stepping; otherwise the load would go on to activate the scene by itself.
    op->setAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        h.step();
        progress.push_back(op->progress());
    }
    // Each step adds 0.3: 0.3 after the first and 0.9 after the third. Steps four to six then hold
    // at 0.9 because activation is not allowed.
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(SceneObject::find("first"), nullptr);
    EXPECT_TRUE(Scenes::isLoading());
    // Loading has already reached its limit, so a single step is enough to swap the scenes and
    // bring progress to 1.
    op->setAllowSceneActivation(true);
    h.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(SceneObject::find("menu"), nullptr);
    EXPECT_FALSE(Scenes::isLoading());
    // The level clock restarts on activation, and no frame time has been added since.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
}

TEST_F(SceneFixture, ALowPriorityBackgroundLoadAdvancesAThirdAsFast) {
    Scenes::load(0);
    h.step();
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Low);
    auto op = Scenes::loadAsync("RaziVoduMainScene");
    h.step(3);
    // Three low priority steps give 0.3, or 0.1 each. One normal step then adds 0.3 by itself,
    // which makes 0.6.
    EXPECT_NEAR(op->progress(), 0.3f, 1e-5f);
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Normal);
    h.step();
    EXPECT_NEAR(op->progress(), 0.6f, 1e-5f);
}

TEST_F(SceneFixture, ASceneLoadCanBeAwaitedByARoutine) {
    struct Loader : Component {
        bool done = false;
        Routine go() {
            auto op = Scenes::loadAsync(2);
            co_await op;
            done = true;  // not reached: this component dies with its scene
        }
    };
    struct KeptLoader : Component {
        bool done = false;
        Routine go() {
            auto op = Scenes::loadAsync(2);
            co_await op;
            // Looks for the new scene's object at the moment of resuming, so done also proves that
            // the wait ends after the scene was built.
            done = SceneObject::find("levels") != nullptr;
        }
    };
    Scenes::load(0);
    h.step();
    SceneObject* keeper = SceneObject::create("keeper");
    // Without this the keeper would be destroyed with scene 0, and its waiting routine would end
    // before setting done.
    dontDestroyOnLoad(keeper);
    auto* kl = keeper->addComponent<KeptLoader>();
    kl->startRoutine(kl->go());
    h.step(8);
    EXPECT_TRUE(kl->done);
}

// Templates a scene's builder makes go with the scene (a race builds its own on every load);
// templates made outside a build live as long as the engine.
TEST(SceneTemplates, ABuildersTemplatesGoWithItsSceneOthersStay) {
    Harness h;
    // A Ref turns false once its object is destroyed, which lets the test ask about templates of
    // scenes already unloaded.
    std::vector<Ref<SceneObject>> made;
    // The builder runs once per load, so three loads of this scene append three templates, and
    // only the last belongs to the live scene.
    Scenes::setBuildSettings({{1, "Race", [&] {
                                   SceneObject* t = SceneObject::createTemplate("Coin");
                                   // Parented to the template, so finding "Coin(Clone)/Shine"
                                   // later proves that instantiating copies children as well.
                                   SceneObject::create("Shine", t);
                                   made.emplace_back(t);
                                   instantiate(*t, Vector3(0.0f), Quat::identity());
                               }}});
    // Made in the test body rather than by a builder, so no scene load takes it away.
    Ref<SceneObject> kept(SceneObject::createTemplate("Kept"));
    for (int i = 0; i < 3; ++i) {
        Scenes::load(1);
        h.step();
    }
    ASSERT_EQ(made.size(), 3u);
    EXPECT_FALSE(made[0]);
    EXPECT_FALSE(made[1]);
    ASSERT_TRUE(made[2]) << "the loaded scene keeps its own";
    EXPECT_NE(SceneObject::find("Coin(Clone)/Shine"), nullptr);
    EXPECT_TRUE(kept);
    // The surviving template must still be usable for new copies, not merely be present.
    EXPECT_NE(instantiate(*made[2], Vector3(1.0f), Quat::identity()), nullptr);
}

/*
 * Pins the order in which the engine calls components and how its clocks move from frame to frame.
 * Most tests attach Recorder components that write their callbacks to a shared Journal, step the
 * harness, and compare positions or counts in the journal. Creation and enabling happen inside the
 * call that causes them, while start, updates and fixed steps wait for a frame. The last tests
 * cover pausing, quitting and shutdown, where the quit callback must come exactly once.
 */
#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"

using namespace cc;
using cc::test::Journal;
using cc::test::Recorder;

TEST(Lifecycle, EveryCreationAndEnableBeforeAnyStartAndStartBeforeFirstUpdate) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    for (const char* n : {"a", "b", "c"}) SceneObject::create(n)->addComponent<Recorder>(j, n);
    // The journal is already complete before the first step, because create and enable run inside
    // addComponent.
    EXPECT_EQ(j.events, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "c:create", "c:enable"}));
    h.step();
    EXPECT_LT(j.indexOf("c:enable"), j.indexOf("a:start"));
    EXPECT_LT(j.indexOf("c:start"), j.indexOf("a:update"));
    EXPECT_LT(j.indexOf("a:update"), j.indexOf("a:late"));
    EXPECT_LT(j.indexOf("a:late"), j.indexOf("a:gui"));
    EXPECT_EQ(j.count("a:start"), 1);
    h.step(3);
    EXPECT_EQ(j.count("a:start"), 1);
    // One step above and three here make four updates, while start stays at one.
    EXPECT_EQ(j.count("a:update"), 4);
}

TEST(Lifecycle, StartsAndUpdatesFollowCreationOrder) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    for (const char* n : {"a", "b", "c"}) SceneObject::create(n)->addComponent<Recorder>(j, n);
    h.step();
    // These two join after the first three have run a frame, so the order is also checked among
    // objects added later.
    SceneObject::create("d")->addComponent<Recorder>(j, "d");
    SceneObject::create("e")->addComponent<Recorder>(j, "e");
    h.step();
    for (const char* phase : {":start", ":update"})
        for (auto [first, second] : {std::pair{"a", "b"}, std::pair{"b", "c"}, std::pair{"d", "e"}})
            EXPECT_LT(j.indexOf(std::string(first) + phase), j.indexOf(std::string(second) + phase))
                << first << " before " << second << phase;
}

TEST(Lifecycle, InactiveObjectsWaitForActivationAndDisabledComponentsForEnable) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    SceneObject* parent = SceneObject::create("parent");
    parent->setActive(false);
    SceneObject* child = SceneObject::create("child", parent);
    child->addComponent<Recorder>(j, "child");
    h.step();
    // Under an inactive parent even the create callback is held back; activating the parent then
    // runs create and enable within setActive.
    EXPECT_TRUE(j.events.empty());
    parent->setActive(true);
    EXPECT_EQ(j.events, (std::vector<std::string>{"child:create", "child:enable"}));

    auto* late = SceneObject::create("late")->addComponent<Recorder>(j, "late");
    // Disabled before its first frame, the component has been created but not started. Start waits
    // for the enable below and then runs in the same frame as the first update.
    late->setEnabled(false);
    h.step(2);
    EXPECT_EQ(j.count("late:start"), 0);
    EXPECT_EQ(j.count("late:update"), 0);
    late->setEnabled(true);
    h.step();
    EXPECT_EQ(j.count("late:start"), 1);
    EXPECT_EQ(j.count("late:update"), 1);
    parent->setActive(false);
    EXPECT_EQ(j.events.back(), "child:disable");
}

TEST(Lifecycle, ExecutionOrderAdjustsStartAndUpdateOrder) {
    struct Early : Recorder {
        using Recorder::Recorder;
        // Puts this component ahead of the plain one, which was created first and would otherwise
        // start and update first.
        int executionOrder() const override { return -10; }
    };
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    SceneObject::create("plain")->addComponent<Recorder>(j, "plain");
    SceneObject::create("early")->addComponent<Early>(j, "early");
    h.step();
    EXPECT_LT(j.indexOf("early:start"), j.indexOf("plain:start"));
    EXPECT_LT(j.indexOf("early:update"), j.indexOf("plain:update"));
}

TEST(Lifecycle, FixedStepsPerFrameFollowTheAccumulator) {
    struct Counter : Component {
        int fixed = 0;
        void onFixedUpdate() override {
            ++fixed;
            // Inside a fixed step the delta time is the fixed 0.02 s, whatever the length of the
            // frame.
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        }
    };
    struct Case {
        double frameTime;
        int frames;
        // The bounds hold for each frame, the total for the run. At 0.05 s a frame holds 2.5
        // steps, so the left-over half makes frames of two and three; 20 frames are 1 s, or 50
        // steps. At 1/60 s a frame is shorter than a step, so some frames have none.
        int minPerFrame, maxPerFrame, total;
    } cases[] = {
        {1.0 / 60.0, 60, 0, 1, 50},  // 1 s of 60 fps frames: 50 steps of 0.02 s
        {0.05, 20, 2, 3, 50},        // 20 fps: two or three steps per frame
    };
    for (const auto& c : cases) {
        Harness h(EngineConfig{.frameTime = c.frameTime});
        auto* counter = SceneObject::create("c")->addComponent<Counter>();
        int prev = 0;
        for (int f = 0; f < c.frames; ++f) {
            h.step();
            int n = counter->fixed - prev;
            prev = counter->fixed;
            EXPECT_GE(n, c.minPerFrame);
            EXPECT_LE(n, c.maxPerFrame);
        }
        // One step of slack, since rounding in the sum of frame times can push the last step into
        // the next frame.
        EXPECT_NEAR(counter->fixed, c.total, 1) << c.frameTime;
    }
}

TEST(Lifecycle, TimeScaleZeroStopsFixedStepsAndScaledTimeButNotRealTime) {
    struct Counter : Component {
        int fixed = 0;
        void onFixedUpdate() override { ++fixed; }
    };
    Harness h;
    auto* counter = SceneObject::create("c")->addComponent<Counter>();
    h.step(10);
    int before = counter->fixed;
    float gameTime = Time::time();
    float real = Time::realtimeSinceStartup();
    Time::setTimeScale(0);
    // Thirty frames of 1/60 s add 0.5 s of real time, while game time stays where it was.
    h.step(30);
    EXPECT_EQ(counter->fixed, before);
    EXPECT_FLOAT_EQ(Time::time(), gameTime);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real, 0.5f, 1e-3f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST(Lifecycle, SmoothedFrameTimeFollowsSlowFramesGradually) {
    Harness h;  // 1/60 s frames
    h.step(5);
    EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 60.0f, 1e-6f);
    // One slow frame moves the smoothed time a fifth of the way; a run of them almost all of it.
    h.advanceRealTime(0.1 - 1.0 / 60.0);
    // The step adds its own 1/60 s to the time advanced above, which makes one frame of 0.1 s.
    h.step();
    EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 60.0f + (0.1f - 1.0f / 60.0f) * 0.2f, 1e-5f);
    for (int i = 0; i < 20; ++i) {
        h.advanceRealTime(0.1 - 1.0 / 60.0);
        h.step();
    }
    // Each slow frame leaves four fifths of the gap. After 21 of them about 0.9 percent of the
    // first 0.083 s is left, roughly 0.0008 s and within the tolerance.
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.1f, 0.002f);
}

TEST(Lifecycle, AppEventsReachEveryComponentAndQuitRunsOnce) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    SceneObject::create("a")->addComponent<Recorder>(j, "a")->recordFrames = false;
    SceneObject::create("b")->addComponent<Recorder>(j, "b")->recordFrames = false;
    h.step();
    h.pauseApp(30.0);
    EXPECT_EQ(j.count("a:pause"), 1);
    EXPECT_EQ(j.count("b:resume"), 1);
    h.step();
    // Real time moved on while the app was away; frame time is capped.
    EXPECT_GE(Time::realtimeSinceStartup(), 30.0f);
    EXPECT_LE(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
    // The quit is asked for before the run, which delivers it and returns its exit code; the
    // shutdown below must not deliver it again.
    h.engine().requestQuit(0);
    EXPECT_EQ(h.engine().run(5), 0);
    EXPECT_EQ(j.count("a:quit"), 1);
    h.engine().shutdown();
    EXPECT_EQ(j.count("a:quit"), 1);
}

// A run that stops after its frames (the command line's --frames) is closed like a quitting app.
TEST(Lifecycle, ShutdownAfterAFramesLimitedRunQuitsOnceAndSaves) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    SceneObject::create("a")->addComponent<Recorder>(j, "a")->recordFrames = false;
    struct SavesOnQuit : Component {
        // Adds one instead of storing a fixed value, so a second quit would show as 2. The value
        // is set during the quit itself, so shutdown has to save after the callbacks.
        void onAppQuit() override { Prefs::setInt("quit", Prefs::getInt("quit") + 1); }
    };
    SceneObject::create("saver")->addComponent<SavesOnQuit>();
    EXPECT_EQ(h.engine().run(5), 0);
    EXPECT_EQ(j.count("a:quit"), 0);
    EXPECT_EQ(h.engine().shutdown(), 0);
    EXPECT_EQ(h.engine().shutdown(), 0);
    EXPECT_EQ(j.count("a:quit"), 1);
    // A separate store reads the file itself, not the values the engine holds in memory.
    PrefsStore onDisk;
    onDisk.open(h.dataDir());
    EXPECT_EQ(onDisk.getInt("quit"), 1) << "written to the file before the app ends";
}

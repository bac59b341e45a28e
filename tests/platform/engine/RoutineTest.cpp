#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"

using namespace cc;
using cc::test::Journal;

namespace {
// Journals its frame callbacks with the frame number so routine resume points can be placed.
class Phases : public Component {
public:
    Journal* j = nullptr;
    void onFixedUpdate() override { j->add("fixed" + frame()); }
    void onUpdate() override { j->add("update" + frame()); }
    void onLateUpdate() override { j->add("late" + frame()); }
    void onGui() override {
        if (Engine::get().currentGuiPass() == GuiPass::Repaint) j->add("gui" + frame());
    }
    std::string frame() const { return std::to_string(Time::frameCount()); }
    void mark(const std::string& what) { j->add(what + frame()); }
};

Phases* makePhases(Journal& j) {
    auto* p = SceneObject::create("phases")->addComponent<Phases>();
    p->j = &j;
    return p;
}

template <class Awaitable>
Routine waitThenMark(Phases* p, Awaitable a, std::string label) {
    p->mark(label + "-begin");
    co_await std::move(a);
    p->mark(label);
}

bool before(const Journal& j, const std::string& a, const std::string& b) {
    int ia = j.indexOf(a), ib = j.indexOf(b);
    return ia >= 0 && ib >= 0 && ia < ib;
}
}  // namespace

TEST(Routine, StartRunsTheBodyInsideTheCallUpToTheFirstWait) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    p->startRoutine(waitThenMark(p, NextFrame{}, "r"));
    EXPECT_EQ(j.events.back(), "r-begin1");
}

TEST(Routine, EachWaitResumesAtItsDocumentedPoint) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();  // frame 1
    p->startRoutine(waitThenMark(p, NextFrame{}, "next"));
    p->startRoutine(waitThenMark(p, EndOfFrame{}, "end"));
    p->startRoutine(waitThenMark(p, FixedStep{}, "fixedwait"));
    h.step(2);  // frames 2 and 3
    // Next frame: after update, before late update, of the following frame.
    EXPECT_TRUE(before(j, "update2", "next2"));
    EXPECT_TRUE(before(j, "next2", "late2"));
    // End of frame started outside a frame: at the end of the next one, after the GUI.
    EXPECT_TRUE(before(j, "gui2", "end2"));
    // Fixed step: after the next fixed update (frame 2 runs one at 60 fps).
    int fixedResume = j.indexOf("fixedwait" + std::to_string(Time::frameCount() - 1));
    if (fixedResume < 0) fixedResume = j.indexOf("fixedwait" + std::to_string(Time::frameCount()));
    ASSERT_GE(fixedResume, 0);
    EXPECT_EQ(j.events[static_cast<size_t>(fixedResume) - 1].rfind("fixed", 0), 0u);
}

TEST(Routine, EndOfFrameStartedDuringUpdateResumesTheSameFrame) {
    struct Starter : Phases {
        bool started = false;
        void onUpdate() override {
            Phases::onUpdate();
            if (!started) {
                started = true;
                startRoutine(waitThenMark(this, EndOfFrame{}, "end"));
            }
        }
    };
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* s = SceneObject::create("s")->addComponent<Starter>();
    s->j = &j;
    h.step();
    EXPECT_TRUE(before(j, "gui1", "end1"));
}

TEST(Routine, NextFrameStartedDuringUpdateResumesInTheFollowingFrame) {
    struct Starter : Phases {
        void onUpdate() override {
            Phases::onUpdate();
            if (Time::frameCount() == 2) startRoutine(waitThenMark(this, NextFrame{}, "next"));
        }
    };
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* s = SceneObject::create("s")->addComponent<Starter>();
    s->j = &j;
    h.step(4);
    EXPECT_EQ(j.count("next2"), 0) << "not in the frame that started it";
    EXPECT_TRUE(before(j, "update3", "next3"));
    EXPECT_TRUE(before(j, "next3", "late3"));
}

TEST(Routine, ScaledSecondsFollowTheTimeScale) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    Time::setTimeScale(0.5f);
    p->startRoutine(waitThenMark(p, Seconds{0.5f}, "half"));
    p->startRoutine(waitThenMark(p, SecondsRealtime{0.5f}, "real"));
    h.step(70);
    // Half speed: 0.5 s of game time take 60 frames of 1/60 s; real time is not slowed.
    EXPECT_GE(j.indexOf("half61"), 0);
    EXPECT_EQ(j.count("half60"), 0);
    EXPECT_GE(j.indexOf("real31"), 0);
    Time::setTimeScale(0.0f);
    p->startRoutine(waitThenMark(p, Seconds{0.1f}, "frozen"));
    h.stepSeconds(2.0f);
    for (const auto& e : j.events) EXPECT_TRUE(e.rfind("frozen", 0) != 0 || e == "frozen-begin71") << e;
}

TEST(Routine, SecondsStallAtTimeScaleZeroButRealtimeWaitsDoNot) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    p->startRoutine(waitThenMark(p, Seconds{0.5f}, "scaled"));
    p->startRoutine(waitThenMark(p, SecondsRealtime{0.5f}, "real"));
    Time::setTimeScale(0);
    h.stepSeconds(1.0f);
    EXPECT_EQ(j.count("scaled" + std::to_string(Time::frameCount())), 0);
    int realAt = -1;
    for (int f = 0; f <= Time::frameCount(); ++f)
        if (j.indexOf("real" + std::to_string(f)) >= 0) realAt = f;
    EXPECT_EQ(realAt, 1 + 30);  // 30 frames of 1/60 s after the wait began in frame 1
    Time::setTimeScale(1);
    h.stepSeconds(0.5f);
    bool scaledDone = false;
    for (const auto& e : j.events) scaledDone |= e.rfind("scaled", 0) == 0 && e != "scaled-begin1";
    EXPECT_TRUE(scaledDone);
}

TEST(Routine, SecondsResumeInTheFirstFrameThatReachesTheWait) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    p->startRoutine(waitThenMark(p, Seconds{0.1f}, "s"));
    h.step(10);
    // 0.1 s at 1/60 s per frame is reached after 6 frames: frame 1 + 6.
    EXPECT_GE(j.indexOf("s7"), 0);
}

TEST(Routine, UntilAwaitedRoutinesAndCompletables) {
    struct Op {
        bool done = false;
        bool isDone() const { return done; }
    };
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    bool flag = false;
    p->startRoutine(waitThenMark(p, Until{[&] { return flag; }}, "until"));
    auto inner = [](Phases* ph) -> Routine {
        ph->mark("inner-start");
        co_await NextFrame{};
        ph->mark("inner-end");
    };
    auto outer = [inner](Phases* ph) -> Routine {
        co_await inner(ph);
        ph->mark("outer-after");
    };
    p->startRoutine(outer(p));
    Op op;
    auto waitOp = [](Phases* ph, Op* o) -> Routine {
        co_await *o;
        ph->mark("op");
    };
    p->startRoutine(waitOp(p, &op));
    h.step(3);
    EXPECT_EQ(j.count("until4"), 0);
    EXPECT_GE(j.indexOf("inner-end2"), 0);
    EXPECT_GE(j.indexOf("outer-after2"), 0);
    flag = true;
    op.done = true;
    h.step();
    EXPECT_GE(j.indexOf("until5"), 0);
    EXPECT_GE(j.indexOf("op5"), 0);
}

TEST(Routine, RoutinesOfDestroyedOrDeactivatedObjectsNeverResume) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* a = makePhases(j);
    auto* b = makePhases(j);
    h.step();
    a->startRoutine(waitThenMark(a, NextFrame{}, "a"));
    RoutineHandle rb = b->startRoutine(waitThenMark(b, Seconds{0.01f}, "b"));
    EXPECT_TRUE(rb.running());
    destroyImmediate(&a->sceneObject());
    b->sceneObject().setActive(false);
    h.step(5);
    EXPECT_EQ(j.count("a2"), 0);
    for (const auto& e : j.events) EXPECT_NE(e.rfind("b", 0) == 0 && e != "b-begin1", true) << e;
    EXPECT_FALSE(rb.running());
    // Reactivation does not revive a stopped routine.
    b->sceneObject().setActive(true);
    h.step(3);
    EXPECT_EQ(j.count("b4"), 0);
}

TEST(Routine, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    auto selfDestruct = [](Phases* ph) -> Routine {
        co_await NextFrame{};
        destroyImmediate(&ph->sceneObject());
        co_await NextFrame{};  // never resumes
        ADD_FAILURE() << "resumed after its object was destroyed";
    };
    p->startRoutine(selfDestruct(p));
    h.step(3);
    EXPECT_EQ(SceneObject::find("phases"), nullptr);
}

TEST(Routine, StopRoutineAndRunOnAnotherComponent) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* starter = makePhases(j);
    auto* host = makePhases(j);
    h.step();
    RoutineHandle r = host->startRoutine(waitThenMark(starter, Seconds{0.05f}, "hosted"));
    host->stopRoutine(r);
    h.step(10);
    EXPECT_EQ(j.count("hosted" + std::to_string(Time::frameCount())), 0);
    // A routine hosted on another component dies with the host, not with the starter.
    host->startRoutine(waitThenMark(starter, NextFrame{}, "second"));
    destroyImmediate(host);
    h.step(2);
    for (const auto& e : j.events) EXPECT_TRUE(e.rfind("second", 0) != 0 || e.find("begin") != std::string::npos) << e;
}

TEST(Routine, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    p->sceneObject().setActive(false);
    LogCapture cap;
    RoutineHandle r = p->startRoutine(waitThenMark(p, NextFrame{}, "x"));
    EXPECT_FALSE(r.running());
    EXPECT_TRUE(cap.contains("could not be started"));
    EXPECT_EQ(j.count("x-begin0"), 0);
}

TEST(Routine, AThousandWaitingRoutinesAllResume) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    auto* p = makePhases(j);
    h.step();
    int resumed = 0;
    auto waiter = [](int* count, float s) -> Routine {
        co_await Seconds{s};
        ++*count;
    };
    for (int i = 0; i < 1000; ++i) p->startRoutine(waiter(&resumed, 0.001f * static_cast<float>(i % 100)));
    h.step(10);
    EXPECT_EQ(resumed, 1000);
}

/*
 * Covers what scene objects promise to game code: deferred and immediate destruction, cloning from
 * templates, lookup, layer masks, messages and transforms. Ref handles are the thread through much
 * of it, as they turn false once their target is destroyed and are redirected when a hierarchy is
 * copied. Objects are made through SceneObject while a Harness is alive, and a step is needed
 * where an effect waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/engine/Recorder.h"

using namespace cc;
using cc::test::Journal;
using cc::test::Recorder;

TEST(Destroy, TakesEffectAtTheEndOfTheFrameOrAfterTheDelay) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    SceneObject* obj = SceneObject::create("victim");
    SceneObject* child = SceneObject::create("child", obj);
    child->addComponent<Recorder>(j, "child")->recordFrames = false;
    Ref<SceneObject> ref(obj);
    // A handle to the child's transform shows that destroying the parent takes the whole subtree,
    // components included.
    Ref<Transform> childTransform(&child->transform());
    destroy(obj);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    EXPECT_EQ(SceneObject::find("victim"), obj);
    h.step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.wasDestroyed());
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(SceneObject::find("child"), nullptr);
    EXPECT_GE(j.indexOf("child:destroy"), 0);
    EXPECT_LT(j.indexOf("child:disable"), j.indexOf("child:destroy"));

    Ref<SceneObject> later(SceneObject::create("later"));
    destroy(later.get(), 0.5f);
    // Checks at 0.45 s and 0.55 s leave several frames on either side of the 0.5 s delay, so the
    // exact frame does not matter.
    h.stepSeconds(0.45f);
    EXPECT_TRUE(later);
    h.stepSeconds(0.1f);
    EXPECT_FALSE(later);
}

TEST(Destroy, ImmediateAndComponentDestroy) {
    Journal j;  // outlives the engine, whose shutdown still journals
    Harness h;
    SceneObject* obj = SceneObject::create("o");
    auto* rec = obj->addComponent<Recorder>(j, "r");
    Ref<Recorder> ref(rec);
    h.step();
    // Destroying a component waits for the end of the frame as well, and leaves its object alive.
    destroy(rec);
    h.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj->getComponent<Recorder>(), nullptr);
    EXPECT_TRUE(obj->isAlive());
    Ref<SceneObject> o(obj);
    // Unlike destroy, this clears the handle before any step.
    destroyImmediate(obj);
    EXPECT_FALSE(o);
    h.step();  // freeing at frame end must be safe
}

TEST(Instantiate, CopiesTheHierarchyWithCurrentValuesAndRemapsInnerRefs) {
    // One reference for each case of copying: inner points into the hierarchy and must move to the
    // copy's part, outer points outside and must stay, and self must name the copied component.
    struct Holder : Component {
        int value = 0;
        Ref<SceneObject> inner;
        Ref<SceneObject> outer;
        Ref<Holder> self;
        // Stays 0 on the template, so a copy that reads 1 has had its create callback run once.
        int created = 0;
        void onCreate() override { ++created; }
    };
    Harness h;
    SceneObject* outside = SceneObject::create("outside");
    SceneObject* tmpl = SceneObject::createTemplate("TextFeedBack");
    // Parented to the template, so the part belongs to the hierarchy that is copied.
    SceneObject* part = SceneObject::create("Part", tmpl);
    part->setTag("Coin");
    auto* holder = tmpl->addComponent<Holder>();
    holder->inner = part;
    holder->outer = outside;
    holder->self = holder;
    EXPECT_EQ(holder->created, 0);  // templates never run
    EXPECT_EQ(SceneObject::find("TextFeedBack"), nullptr);

    holder->value = 7;  // changed at run time: later copies carry it
    SceneObject* copy = instantiate(*tmpl, Vector3(1, 2, 3), Quat::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "TextFeedBack(Clone)");
    EXPECT_EQ(SceneObject::find("TextFeedBack(Clone)"), copy);
    auto* ch = copy->getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->created, 1);  // inside the call
    EXPECT_EQ(ch->inner.get(), &copy->transform().find("Part")->sceneObject());
    EXPECT_EQ(ch->inner->tag(), "Coin");
    EXPECT_EQ(ch->outer.get(), outside);
    EXPECT_EQ(ch->self.get(), ch);
    EXPECT_NEAR(copy->transform().position().y, 2, 1e-6f);
    EXPECT_EQ(holder->inner.get(), part);  // the template is untouched

    // Instantiating from a component copies its whole object and returns the matching component of
    // the copy.
    auto* again = instantiate(*holder, Vector3(0), Quat::identity());
    EXPECT_EQ(again->self.get(), again);
}

TEST(Find, ByNamePathTagAndTypeSeesOnlyActiveObjects) {
    Harness h;
    SceneObject* a = SceneObject::create("A");
    SceneObject* b = SceneObject::create("B", a);
    SceneObject::create("C", b)->setTag("checkpoint");
    SceneObject* hidden = SceneObject::create("Hidden");
    hidden->setActive(false);
    EXPECT_EQ(SceneObject::find("B"), b);
    EXPECT_EQ(SceneObject::find("A/B/C")->name(), "C");
    // B is found by its bare name, but as the first part of a path it would have to be a root. The
    // transform's own find, used below, starts at that transform instead.
    EXPECT_EQ(SceneObject::find("B/C"), nullptr);  // paths start at a root
    EXPECT_EQ(SceneObject::find("Hidden"), nullptr);
    EXPECT_EQ(SceneObject::findIncludingInactive("Hidden"), hidden);
    EXPECT_EQ(SceneObject::find("nothing"), nullptr);
    EXPECT_EQ(SceneObject::findWithTag("checkpoint")->name(), "C");
    EXPECT_EQ(SceneObject::findWithTag("Checkpoint"), nullptr);  // tags are case-sensitive
    EXPECT_EQ(a->transform().find("B/C")->sceneObject().name(), "C");
    EXPECT_EQ(a->transform().getChild(0), &b->transform());
    EXPECT_EQ(LayerMask::nameToLayer("VMObject1"), LayerMask::VMObject1);
    // A mask has one bit per layer: bit 0 for Default and bit 8 for VMObject1, 257 together.
    EXPECT_EQ(LayerMask::getMask({"Default", "VMObject1"}), 1u | (1u << 8));
    EXPECT_EQ(LayerMask::nameToLayer("nope"), -1);
}

TEST(LayerMasks, NameExactlyTheLayersTheySayAndIgnoreLayersOutOfRange) {
    const uint32_t noPlayerNoUi = LayerMask::allBut({LayerMask::Player, LayerMask::UI});
    struct Case {
        uint32_t mask;
        int layer;
        bool in;
    };
    // The out-of-range cases guard the shift. Shifting a 32-bit value by 40 is undefined in C++,
    // and on common processors it wraps to 40 - 32 = 8, which is why layer 8 is looked at after
    // adding layer 40.
    const Case cases[] = {
        {noPlayerNoUi, LayerMask::Player, false}, {noPlayerNoUi, LayerMask::UI, false},
        {noPlayerNoUi, LayerMask::Default, true}, {noPlayerNoUi, 31, true},
        {LayerMask::with(LayerMask::Nothing, LayerMask::Water), LayerMask::Water, true},
        {LayerMask::with(LayerMask::Nothing, LayerMask::Water), LayerMask::UI, false},
        {LayerMask::without(LayerMask::Everything, LayerMask::Ground), LayerMask::Ground, false},
        {LayerMask::Everything, 32, false}, {LayerMask::Everything, -1, false},
        {LayerMask::with(LayerMask::Nothing, 40), 8, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LayerMask::contains(c.mask, c.layer), c.in) << c.mask << " layer " << c.layer;
    EXPECT_EQ(LayerMask::with(LayerMask::Nothing, 40), LayerMask::Nothing);
}

TEST(Messages, AreAnsweredInsideTheSendByEveryReceiverInOrder) {
    struct Answer : Component {
        // Points at the test's own list. A copied component carries the same pointer and id, so
        // its answers land in the same log.
        std::vector<std::string>* log = nullptr;
        std::string id;
        // Handlers are registered by message name in the constructor; one takes the sent value,
        // the other takes none.
        Answer() {
            on("VelmoraVideoAdFinished", &Answer::finished);
            on("Ping", &Answer::ping);
        }
        void finished(bool shown) { log->push_back(id + (shown ? ":true" : ":false")); }
        void ping() { log->push_back(id + ":ping"); }
    };
    Harness h;
    std::vector<std::string> log;
    SceneObject* target = SceneObject::create("VelmoraVideoAds");
    for (const char* id : {"first", "second"}) {
        auto* a = target->addComponent<Answer>();
        a->log = &log;
        a->id = id;
    }
    // The result is the number of receivers that answered, and the log is already filled when the
    // call returns.
    EXPECT_EQ(target->sendMessage("VelmoraVideoAdFinished", true), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:true", "second:true"}));
    target->sendMessage("Ping");
    EXPECT_EQ(log.back(), "second:ping");

    LogCapture cap;
    EXPECT_EQ(target->sendMessage("Unknown"), 0);
    EXPECT_EQ(cap.countAtLeast(LogLevel::Warning), 0);
    // The third argument asks for a warning when nobody answers; without it the unknown message
    // above was silent.
    target->sendMessage("Unknown", {}, true);
    EXPECT_TRUE(cap.contains("has no receiver"));

    // Copies answer too, and a destroyed object's handle does nothing.
    SceneObject* copy = instantiate(*target);
    copy->sendMessage("Ping");
    EXPECT_EQ(log.back(), "second:ping");
    // Two answers came from each of three sends: the finished message, the first ping and the ping
    // to the copy.
    EXPECT_EQ(log.size(), 6u);
    Ref<SceneObject> gone(copy);
    destroyImmediate(copy);
    if (gone) gone->sendMessage("Ping");
    EXPECT_EQ(log.size(), 6u);
}

TEST(Transform, ParentingKeepsOrReplacesTheWorldPose) {
    Harness h;
    SceneObject* parent = SceneObject::create("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quat::Euler(0, 90, 0));
    SceneObject* child = SceneObject::create("c");
    child->transform().setPosition({10, 0, 5});
    // With true the world position is kept and the local one worked out: the child is 5 along
    // world Z from the parent, and the parent's quarter turn makes that -5 on its own X.
    child->transform().setParent(&parent->transform(), true);
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4f);  // +Z of the world is -X of the parent
    // With false the local values stay and are read against the new parent. With no parent, local
    // x -5 becomes world x -5.
    child->transform().setParent(nullptr, false);
    EXPECT_NEAR(child->transform().position().x, -5, 1e-4f);

    Transform& t = child->transform();
    t.setPosition({0, 0, 0});
    t.setRotation(Quat::identity());
    t.lookAt(Vector3(0, 0, -10));
    EXPECT_NEAR(t.forward().z, -1, 1e-5f);
    // The transform now faces down world -Z, so one unit ahead of it lies at z -1, and the world
    // point z -3 lies 3 ahead.
    EXPECT_NEAR(t.transformPoint({0, 0, 1}).z, -1, 1e-5f);
    EXPECT_NEAR(t.inverseTransformPoint({0, 0, -3}).z, 3, 1e-5f);
    t.rotate(Vector3(0, 0, 1), 90, Space::World);
    EXPECT_NEAR(t.up().x, -1, 1e-5f);
}

TEST(Transform, EulerReadingWindsThroughABackFlip) {
    Harness h;
    Transform& t = SceneObject::create("car")->transform();
    float wound = 0, prev = t.eulerAngles().x;
    for (int i = 0; i < 120; ++i) {
        t.rotate(Vector3(1, 0, 0), -3.0f, Space::Self);  // 360 degrees nose up in total
        float e = t.eulerAngles().x;
        float d = prev - e;
        // Undoes the jump where the angle wraps: going from 0 to 357 gives d = -357, which becomes
        // 3, the true turn of this step.
        if (d >= 300) d -= 360;
        else if (d <= -300) d += 360;
        wound += d;
        prev = e;
    }
    // 120 turns of 3 degrees make 360. A reading that turned back at the vertical would cancel
    // itself out and not reach that sum.
    EXPECT_NEAR(wound, 360.0f, 0.5f);
}

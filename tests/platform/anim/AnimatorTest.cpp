// The Animator's state machine: hashes, parameters, transitions, exit times, crossfades, and
// what the bones show while they run.
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/anim/Figure.h"

using namespace cc;
using cc::testing::makeFigure;

namespace {

// The right upper arm raised about X to `degrees`, from 0 s to `seconds`.
std::shared_ptr<AnimationClip> armClip(const std::string& name, float from, float to, float seconds,
                                       AnimWrapMode wrap = AnimWrapMode::ClampForever) {
    // The bone path runs from the animator's object down through the rig that makeFigure builds,
    // so it must follow the parent order in testRig. Equal `from` and `to` give a still pose that
    // nevertheless has a length, which looping, exit times and normalized time depend on.
    auto c = std::make_shared<AnimationClip>(name);
    c->wrapMode = wrap;
    c->addRotationKey("Hips/Spine/Chest/RightUpperArm", 0.0f, Quat::Euler(from, 0, 0));
    c->addRotationKey("Hips/Spine/Chest/RightUpperArm", seconds, Quat::Euler(to, 0, 0));
    return c;
}

// Unsigned angle of the arm's own rotation, leaving out its parents. Figure::bone returns the
// root's transform for a name it can't find, so the name here has to match the rig exactly.
float armAngle(const cc::testing::Figure& f) {
    return Quat::Angle(Quat::identity(), f.bone("RightUpperArm").localRotation());
}

// idle <-> up, the catapult's shape: "Do" lifts the arm, the end of "up" brings it back.
std::shared_ptr<AnimatorController> catapult(float fade = 0.0f) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Do", AnimatorParameterType::Bool);
    auto& base = c->addLayer("Base Layer");
    // The layer starts in the state added first, so "idle" has to come before "up".
    base.addState("idle", armClip("idle", 0, 0, 1.0f, AnimWrapMode::Loop));
    base.addState("up", armClip("up", 0, 90, 0.5f, AnimWrapMode::Once));
    // `fade` is in seconds; at 0 the switch happens within a single evaluate, with no blended
    // frames.
    base.addTransition("idle", "up", {{AnimatorConditionMode::If, "Do"}}, fade);
    // This transition has no conditions, so the exit time alone decides when it fires. Exit time
    // is a fraction of the clip: 1.0 means 0.5 s into "up".
    auto& back = base.addTransition("up", "idle", {}, 0.0f);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
}

}  // namespace

TEST(AnimatorStateTest, StateHashIsTheCrcOfLayerAndStateName) {
    // Pinned: content and hazards store these numbers.
    EXPECT_EQ(Animator::stringToHash("Base Layer.up"), 1812590805);
    // The bare state name hashes to a different number than the layer-qualified one, so
    // fullPathHash may only be compared with the hash of "Layer.state".
    EXPECT_EQ(Animator::stringToHash("up"), 1133833840);
    EXPECT_EQ(Animator::stringToHash(""), 0);
}

TEST(AnimatorStateTest, BoolStartsTheStateAndItsClipMovesTheBoneThenExitTimeReturns) {
    Harness h;
    auto f = makeFigure(catapult());
    f.animator->setBool("Do", false);
    f.animator->evaluate(0.1f);
    EXPECT_EQ(f.animator->getCurrentAnimatorStateInfo(0).fullPathHash, Animator::stringToHash("Base Layer.idle"));
    EXPECT_NEAR(armAngle(f), 0.0f, 0.01f);

    f.animator->setBool("Do", true);
    // A zero step still checks transitions, so "up" is entered with its clip at time 0 and the
    // times below can be counted from here.
    f.animator->evaluate(0.0f);
    AnimatorStateInfo info = f.animator->getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base Layer.up"));
    EXPECT_TRUE(info.isName("up"));
    EXPECT_TRUE(info.isName("Base Layer.up"));
    // It has to be cleared before "up" ends: if it were still true, the condition out of "idle"
    // would hold again right after the return.
    f.animator->setBool("Do", false);  // what the catapult does once it sees the state
    // 0.25 s of the 0.5 s clip is a normalized time of 0.5, and half of 90 degrees is 45.
    f.animator->evaluate(0.25f);
    EXPECT_NEAR(armAngle(f), 45.0f, 0.5f);
    EXPECT_NEAR(f.animator->getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);

    // 0.45 s in total is a normalized time of 0.9, short of the exit time of 1.0. The next 0.1 s
    // makes it 1.1 and fires the return.
    f.animator->evaluate(0.2f);
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("up"));
    f.animator->evaluate(0.1f);  // past its end: the exit time leads back
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("idle"));
    // Another pass without time, so that the arm is read once "idle" poses it.
    f.animator->evaluate(0.0f);
    EXPECT_NEAR(armAngle(f), 0.0f, 0.01f);
}

TEST(AnimatorStateTest, ConditionsOnEachParameterKind) {
    // Each row sets the parameter "p" through `set`, and `moves` says whether one evaluate should
    // then take the only transition, from "a" to "b".
    struct Case {
        const char* what;
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // "bool not" sets nothing, so it also pins that a Bool starts out false. The int rows pass
    // their threshold through the same float field as the float rows; a small whole number such as
    // 2 is exact there, so Equals can match it.
    const Case cases[] = {
        {"bool set", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, [](Animator& a) { a.setBool("p", true); }, true},
        {"bool clear", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, [](Animator& a) { a.setBool("p", false); }, false},
        {"bool not", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0, [](Animator&) {}, true},
        {"float above", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, [](Animator& a) { a.setFloat("p", 0.7f); }, true},
        {"float below", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, [](Animator& a) { a.setFloat("p", 0.3f); }, false},
        {"float less", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, [](Animator& a) { a.setFloat("p", 0.3f); }, true},
        {"int equals", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2, [](Animator& a) { a.setInteger("p", 2); }, true},
        {"int differs", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2, [](Animator& a) { a.setInteger("p", 3); }, false},
        {"trigger", AnimatorParameterType::Trigger, AnimatorConditionMode::If, 0, [](Animator& a) { a.setTrigger("p"); }, true},
        {"trigger reset", AnimatorParameterType::Trigger, AnimatorConditionMode::If, 0,
         [](Animator& a) { a.setTrigger("p"); a.resetTrigger("p"); }, false},
    };
    // Harness, controller and figure are built anew for each row, so no parameter or state carries
    // over to the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto ctl = std::make_shared<AnimatorController>();
        ctl->addParameter("p", c.type);
        auto& base = ctl->addLayer("Base Layer");
        base.addState("a");
        base.addState("b");
        base.addTransition("a", "b", {{c.mode, "p", c.threshold}}, 0.0f);
        auto f = makeFigure(ctl);
        // The value is set before the first evaluate, so it must still be there when the state
        // machine starts.
        c.set(*f.animator);
        f.animator->evaluate(0.02f);
        EXPECT_EQ(f.animator->getCurrentAnimatorStateInfo(0).isName("b"), c.moves);
    }
}

TEST(AnimatorStateTest, TriggerIsUsedUpByTheTransitionItFires) {
    Harness h;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->addParameter("jump", AnimatorParameterType::Trigger);
    auto& base = ctl->addLayer("Base Layer");
    base.addState("a");
    base.addState("b");
    // While "a" is current both transitions ask for "jump". The one to "b" has to win: if this one
    // re-entered "a", it would use up the trigger and "b" would not be reached.
    base.addTransition("", "a", {{AnimatorConditionMode::If, "jump"}}, 0.0f);  // from any state
    base.addTransition("a", "b", {{AnimatorConditionMode::If, "jump"}}, 0.0f);
    auto f = makeFigure(ctl);
    f.animator->setTrigger("jump");
    f.animator->evaluate(0.02f);
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("b"));
    // getBool also reads a trigger's flag, which shows that taking the transition cleared it
    // without a resetTrigger.
    EXPECT_FALSE(f.animator->getBool("jump"));
    f.animator->evaluate(0.02f);  // nothing left to fire the any-state transition
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("b"));
    // Now "b" is current and has no transition of its own, so only the any-state one can fire, and
    // it leads to "a".
    f.animator->setTrigger("jump");
    f.animator->evaluate(0.02f);
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("a"));
}

TEST(AnimatorStateTest, CrossfadeBlendsTheBoneFromOneStateToTheNextOverItsDuration) {
    Harness h;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->addParameter("Do", AnimatorParameterType::Bool);
    auto& base = ctl->addLayer("Base Layer");
    // Both clips hold still, at 0 and at 90 degrees, so the arm's angle depends on the fade's
    // weight and not on either clip's time.
    base.addState("down", armClip("down", 0, 0, 1.0f));
    base.addState("raised", armClip("raised", 90, 90, 1.0f));
    base.addTransition("down", "raised", {{AnimatorConditionMode::If, "Do"}}, 0.4f);
    auto f = makeFigure(ctl);
    f.animator->setBool("Do", true);
    // Starts the fade at progress 0, so that the steps below are the only time that counts towards
    // it.
    f.animator->evaluate(0.0f);
    ASSERT_TRUE(f.animator->isInTransition(0));
    // Steps of 0.1 s in a 0.4 s fade add 0.25 each, which is 22.5 degrees of the 90. The loop
    // stops at 0.75, while the fade still runs.
    for (int k = 1; k <= 3; ++k) {
        f.animator->evaluate(0.1f);
        SCOPED_TRACE(k);
        EXPECT_NEAR(f.animator->transitionProgress(0), 0.25f * static_cast<float>(k), 1e-4f);
        EXPECT_NEAR(armAngle(f), 22.5f * static_cast<float>(k), 0.2f);
        // The source stays the current state until the fade is over.
        EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("down"));
        EXPECT_TRUE(f.animator->getNextAnimatorStateInfo(0).isName("raised"));
    }
    // The fourth step completes the 0.4 s: the target becomes the current state and alone sets the
    // pose.
    f.animator->evaluate(0.1f);
    EXPECT_FALSE(f.animator->isInTransition(0));
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("raised"));
    EXPECT_NEAR(armAngle(f), 90.0f, 0.2f);
}

TEST(AnimatorStateTest, PlayAndCrossFadeByName) {
    Harness h;
    auto f = makeFigure(catapult());
    // The last argument is a normalized start time: 0.5 of the 0.5 s clip is 0.25 s, where the arm
    // is at 45 degrees. The zero step then poses it without moving on.
    f.animator->play("up", 0, 0.5f);
    f.animator->evaluate(0.0f);
    EXPECT_NEAR(armAngle(f), 45.0f, 0.5f);
    // The duration is in seconds, not a fraction of the clip: 0.1 s of 0.2 s gives 0.5. "up" only
    // gets to 0.7 meanwhile, so its exit time does not interfere.
    f.animator->crossFade("idle", 0.2f);
    f.animator->evaluate(0.1f);
    EXPECT_NEAR(f.animator->transitionProgress(0), 0.5f, 1e-4f);
}

TEST(AnimatorStateTest, StateWithoutClipHoldsTheBindPoseAndSaysSoOnce) {
    Harness h;
    LogCapture log;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->addLayer("Base Layer").addState("empty");
    auto f = makeFigure(ctl);
    // The first pass comes before the bind rotation is read, so that the comparison below is with
    // a figure that is already running.
    f.animator->evaluate(0.0f);  // starts
    const Quaternion bind = f.bone("RightUpperArm").localRotation();
    f.bone("RightUpperArm").setLocalRotation(Quat::Euler(30, 0, 0));  // any stray pose is put back
    for (int i = 0; i < 5; ++i) f.animator->evaluate(0.1f);
    // Compared exactly: the stored bind rotation is written back, not blended towards. The log
    // count covers six passes in the clipless state.
    EXPECT_EQ(f.bone("RightUpperArm").localRotation(), bind);
    EXPECT_EQ(log.count("has no clip"), 1);
    EXPECT_NEAR(f.animator->getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);  // one second per pass
}

TEST(AnimatorStateTest, UnknownParameterOrStateChangesNothingAndIsLoggedOnce) {
    Harness h;
    LogCapture log;
    auto f = makeFigure(catapult());
    // One letter off "Do": the write must not reach the real parameter, which would move the
    // figure out of "idle". The second, identical call must not add a log line.
    f.animator->setBool("Dp", true);
    f.animator->setBool("Dp", true);
    f.animator->play("down");
    f.animator->evaluate(0.1f);
    EXPECT_TRUE(f.animator->getCurrentAnimatorStateInfo(0).isName("idle"));
    EXPECT_EQ(log.count("no parameter \"Dp\""), 1);
    EXPECT_EQ(log.count("no state \"down\""), 1);
}

TEST(AnimatorStateTest, LateUpdateRunsOnScaledTimeAndStopsWhenDisabled) {
    Harness h;
    auto f = makeFigure(catapult());
    f.animator->setBool("Do", true);
    // From here the harness's frames drive the animator instead of evaluate. "Do" stays set for
    // two frames so that "up" is entered before it is cleared.
    h.step(2);
    f.animator->setBool("Do", false);
    h.stepSeconds(0.25f);
    const float raised = armAngle(f);
    // A loose bound, since the frames above also add clip time: 20 degrees is about 0.11 s of a
    // clip that turns 180 degrees per second.
    EXPECT_GT(raised, 20.0f);
    f.animator->setEnabled(false);
    // Had the animator kept running, 0.1 s would have turned the arm another 18 degrees.
    h.stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(armAngle(f), raised);
}

// A prop's animator (an avatar without bone names) moves its parts, with no IK to warn about;
// a figure that should have bones and has none still says so.
TEST(AnimatorStateTest, PropAnimatesItsPartsWithoutAnIKWarning) {
    // Both runs share the hierarchy, clip and controller and differ only in whether an avatar is
    // set, so the log line must depend on that alone.
    for (bool prop : {true, false}) {
        SCOPED_TRACE(prop ? "prop" : "figure without bones");
        Harness h;
        LogCapture log;
        SceneObject* root = SceneObject::create("Catapult");
        SceneObject* arm = SceneObject::create("Arm", root);
        auto up = std::make_shared<AnimationClip>("up");
        up->wrapMode = AnimWrapMode::ClampForever;
        up->addRotationKey("Arm", 0.0f, Quat::identity());
        up->addRotationKey("Arm", 0.5f, Quat::Euler(-40, 0, 0));
        auto ctl = std::make_shared<AnimatorController>();
        ctl->addLayer("Base Layer").addState("up", up);
        auto* animator = root->addComponent<Animator>();
        // An avatar that is set but empty marks a prop; leaving it unset means bones are expected.
        // It is assigned before the first frame runs.
        if (prop) animator->avatar = Avatar{};
        animator->runtimeAnimatorController = ctl;
        // 0.6 s is past the last key at 0.5 s, and ClampForever holds that pose. The key is -40
        // degrees, but the measured angle is unsigned, hence 40.
        h.stepSeconds(0.6f);
        EXPECT_NEAR(Quat::Angle(Quat::identity(), arm->transform().localRotation()), 40.0f, 0.5f);
        // No IK receiver is attached, so the figure's warning does not depend on one.
        EXPECT_EQ(log.contains("has no bones"), !prop);
        EXPECT_FALSE(animator->isHuman());
    }
}

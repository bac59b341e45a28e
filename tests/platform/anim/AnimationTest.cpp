// Legacy clip playback: named clips played, faded and stopped on a figure.
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

namespace {
// Keys on "Body" at 0 s and 1 s make a one-second clip turning `degrees` per second, so a test can
// expect `degrees` times the clip time: 90 at 0.5 s gives 45. The path starts below the object
// that holds the Animation.
std::shared_ptr<AnimationClip> spin(const std::string& name, float degrees, AnimWrapMode wrap) {
    auto c = std::make_shared<AnimationClip>(name);
    c->wrapMode = wrap;
    c->addRotationKey("Body", 0.0f, Quat::identity());
    c->addRotationKey("Body", 1.0f, Quat::Euler(0, degrees, 0));
    return c;
}
// An unsigned angle: it tells how far the object is turned, not which way.
float yaw(SceneObject* o) { return Quat::Angle(Quat::identity(), o->transform().localRotation()); }
}  // namespace

TEST(AnimationTest, PlaysANamedClipOnTheHierarchyAndAOnceClipEndsInItsLastPose) {
    Harness h;
    SceneObject* fig = SceneObject::create("Menu Figure");
    SceneObject* body = SceneObject::create("Body", fig);
    auto* anim = fig->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->addClip(spin("turn", 90, AnimWrapMode::Once));
    anim->addClip(spin("wiggle", 20, AnimWrapMode::PingPong));
    ASSERT_TRUE(anim->play("turn"));
    anim->sample(0.5f);
    EXPECT_NEAR(yaw(body), 45.0f, 0.1f);
    EXPECT_TRUE(anim->isPlaying("turn"));
    // Clip time is now 1.2 s, past the one-second end: the pose stays at 90 degrees, but the clip
    // no longer counts as playing.
    anim->sample(0.7f);
    EXPECT_NEAR(yaw(body), 90.0f, 0.1f);
    EXPECT_FALSE(anim->isPlaying());

    ASSERT_TRUE(anim->play("wiggle"));
    anim->sample(1.5f);  // ping-pong: back to the middle
    EXPECT_NEAR(yaw(body), 10.0f, 0.1f);
}

TEST(AnimationTest, CrossFadeBlendsTheOldClipIntoTheNew) {
    Harness h;
    SceneObject* fig = SceneObject::create("Fig");
    SceneObject* body = SceneObject::create("Body", fig);
    auto* anim = fig->addComponent<Animation>();
    // A clip with a single key holds one pose, so a yaw between 0 and 80 can only come from the
    // fade's weight.
    auto still = std::make_shared<AnimationClip>("still");
    still->addRotationKey("Body", 0.0f, Quat::identity());
    auto turned = std::make_shared<AnimationClip>("turned");
    turned->addRotationKey("Body", 0.0f, Quat::Euler(0, 80, 0));
    anim->addClip(still);
    anim->addClip(turned);
    anim->play("still");
    anim->sample(0.1f);
    anim->crossFade("turned", 0.4f);
    // Half of the 0.4 s fade gives 40 degrees; the 0.1 s sampled before crossFade is not part of
    // it.
    anim->sample(0.2f);
    EXPECT_NEAR(yaw(body), 40.0f, 0.2f);
    anim->sample(0.2f);
    EXPECT_NEAR(yaw(body), 80.0f, 0.2f);
}

TEST(AnimationTest, MissingClipLeavesTheBindPoseWithOneLogLine) {
    Harness h;
    LogCapture log;
    SceneObject* fig = SceneObject::create("Fig");
    SceneObject* body = SceneObject::create("Body", fig);
    auto* anim = fig->addComponent<Animation>();
    anim->addClip(spin("turn", 90, AnimWrapMode::Loop));
    anim->play("turn");
    anim->sample(0.5f);
    // The failed play also ends "turn", which had the body at 45 degrees: the next sample puts
    // back the bind pose.
    EXPECT_FALSE(anim->play("dance"));
    anim->sample(0.5f);
    EXPECT_EQ(yaw(body), 0.0f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(log.count("no clip \"dance\""), 1);
}

TEST(AnimationTest, DefaultClipStartsByItselfAndRunsOnTheFrameClock) {
    Harness h;
    SceneObject* fig = SceneObject::create("Fig");
    SceneObject* body = SceneObject::create("Body", fig);
    auto* anim = fig->addComponent<Animation>();
    anim->clip = spin("idle", 60, AnimWrapMode::Loop);
    // Nothing calls play or sample here. At 60 degrees per second the 2 degree tolerance allows
    // about 0.03 s of frame rounding.
    h.stepSeconds(0.5f);
    EXPECT_NEAR(yaw(body), 30.0f, 2.0f);
    EXPECT_TRUE(anim->isPlaying("idle"));
}

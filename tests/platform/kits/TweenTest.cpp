/*
 * Drives tweens through a headless Harness and checks the values they write at chosen moments.
 * Tests start tweens whose setters write to captured locals, step a number of frames and compare.
 * The frame counts are the clock: 30 frames stand for half a second, and the expected values are
 * worked out from that. Later tests cover delays, chains, cancelling and the loss of an owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/Tween.h"

using namespace cc;

namespace {
// Headless frames are 1/60 s; a tween made between frames moves in the next one.
constexpr int kFramesPerSecond = 60;
}  // namespace

TEST(Tween, EasingsShapeTheWayToTheTarget) {
    struct Case {
        Ease ease;
        // Halfway in, a straight line from 0 to 10 gives 5. EaseIn matches 10 * 0.5 * 0.5 = 2.5,
        // and Default mirrors it with 10 - 2.5 = 7.5.
        float atHalf;
        float atEnd;
    };
    const Case cases[] = {
        {Ease::EaseLinear, 5.0f, 10.0f},
        {Ease::EaseIn, 2.5f, 10.0f},
        {Ease::Default, 7.5f, 10.0f},
        {Ease::EaseKick, 10.0f, 0.0f},  // out to the target and back
    };
    for (const Case& c : cases) {
        Harness h;
        float v = 0.0f;
        Tween::fromTo(0.0f, 10.0f, 1.0f, [&](float x) { v = x; }).ease(c.ease);
        h.step(kFramesPerSecond / 2);
        EXPECT_NEAR(v, c.atHalf, 0.05f) << static_cast<int>(c.ease);
        h.step(kFramesPerSecond);
        EXPECT_NEAR(v, c.atEnd, 1e-4f) << static_cast<int>(c.ease);
        EXPECT_EQ(Tween::activeCount(), 0);
    }
}

TEST(Tween, GameTimeTweensHoldWhilePausedAndRealTimeTweensGoOn) {
    Harness h;
    float game = 0.0f, menu = 0.0f;
    bool menuDone = false;
    Tween::fromTo(0.0f, 1.0f, 0.5f, [&](float x) { game = x; }).ease(Ease::EaseLinear);
    Tween::fromTo(0.0f, 1.0f, 0.5f, [&](float x) { menu = x; }).realtime().onComplete([&] { menuDone = true; });
    Time::setTimeScale(0.0f);
    h.step(kFramesPerSecond);
    EXPECT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(menu, 1.0f);
    EXPECT_TRUE(menuDone);
    Time::setTimeScale(1.0f);
    h.step(kFramesPerSecond);
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST(Tween, ADelayedTweenStartsFromTheValueAtItsBeginning) {
    Harness h;
    float v = 0.0f;
    Tween::to([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f).delay(0.5f).ease(Ease::EaseLinear);
    h.step(kFramesPerSecond / 4);
    EXPECT_EQ(v, 0.0f);
    v = 6.0f;  // someone moves it during the delay
    // 15 + 30 frames make 0.75 s, so the tween is 0.25 s into its 0.5 s: halfway from 6 to 10 is
    // 8. A start value read at creation would give 5.
    h.step(kFramesPerSecond / 2);
    EXPECT_NEAR(v, 8.0f, 0.1f);
    h.step(kFramesPerSecond);
    EXPECT_FLOAT_EQ(v, 10.0f);
}

TEST(Tween, AChainRunsInTurnAndCompletionCallbacksMayStartMore) {
    Harness h;
    std::vector<std::string> order;
    float m = 1.0f;
    auto get = [&] { return m; };
    auto set = [&](float x) { m = x; };
    Tween down = Tween::to(get, set, 0.4f, 0.4f).onComplete([&] { order.push_back("down"); });
    // down ends at 0.4 s, the delay runs to 1.4 s and up ends at 1.8 s, so the checks at 0.5, 1.0
    // and 2.0 s fall between changes.
    down.then(Tween::to(get, set, 1.0f, 0.4f).delay(1.0f).onComplete([&] {
        order.push_back("up");
        Tween::wait(0.1f).onComplete([&] { order.push_back("after"); });
    }));
    h.step(kFramesPerSecond / 2);
    EXPECT_FLOAT_EQ(m, 0.4f);
    EXPECT_EQ(order, std::vector<std::string>{"down"});
    h.step(kFramesPerSecond / 2);  // the second one waits for its delay, counted from 0.4 s
    EXPECT_FLOAT_EQ(m, 0.4f);
    h.step(kFramesPerSecond);
    EXPECT_FLOAT_EQ(m, 1.0f);
    h.step(kFramesPerSecond / 5);
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "after"}));
}

TEST(Tween, CancelStopsTheTweenAndItsChainWithoutCompletion) {
    Harness h;
    float m = 1.0f;
    int completions = 0;
    Tween first = Tween::to([&] { return m; }, [&](float x) { m = x; }, 0.0f, 1.0f).onComplete([&] { ++completions; });
    // Its values start at 5, far from the 1 to 0 of the first, so a chained tween that ran anyway
    // would show in m.
    Tween second = first.then(Tween::fromTo(5.0f, 6.0f, 0.1f, [&](float x) { m = x; }).onComplete([&] { ++completions; }));
    h.step(kFramesPerSecond / 2);
    const float halfway = m;
    EXPECT_TRUE(first.running());
    first.cancel();
    EXPECT_FALSE(first.running());
    EXPECT_FALSE(second.running());
    h.step(2 * kFramesPerSecond);
    EXPECT_EQ(m, halfway);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::activeCount(), 0);

    // Cancelling a tween that has ended stops what runs after it.
    float fade = 0.0f;
    Tween in = Tween::fromTo(0.0f, 1.0f, 0.1f, [&](float a) { fade = a; });
    Tween out = in.then(Tween::fromTo(1.0f, 0.0f, 1.0f, [&](float a) { fade = a; }));
    // At 0.2 s, in has ended and out is 0.1 s into its fade, so the cancel below has to reach out
    // through an ended handle.
    h.step(kFramesPerSecond / 5);
    ASSERT_FALSE(in.running());
    ASSERT_TRUE(out.running());
    in.cancel();
    EXPECT_FALSE(out.running());
    const float stopped = fade;
    h.step(kFramesPerSecond);
    EXPECT_EQ(fade, stopped);
}

TEST(Tween, ATweenOfADestroyedOwnerDisappearsQuietly) {
    Harness h;
    SceneObject* screen = SceneObject::create("Screen");
    float alpha = 0.0f;
    bool done = false;
    Tween t = Tween::fromTo(0.0f, 1.0f, 1.0f, [&](float a) { alpha = a; }).owner(*screen).onComplete([&] { done = true; });
    h.step(10);
    destroy(screen);
    h.step();
    // Read after the frame that carries out the destroy, as alpha may still move in it. The 60
    // frames that follow would otherwise finish the tween and set done.
    const float left = alpha;
    h.step(kFramesPerSecond);
    EXPECT_EQ(alpha, left);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.running());
}

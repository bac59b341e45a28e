#pragma once
// Tweens: a value moved from where it stands to a target over a time, once per frame.
//
//   Tween::to([&] { return group->alpha; }, [&](float a) { group->alpha = a; }, 1.0f, 0.5f)
//       .delay(0.2f).ease(Ease::EaseIn).realtime().onComplete([&] { shown(); });
//
// A tween reads its start value when it begins, after its delay, so a tween chained after
// another (then) starts from where the first one left the value. Each tween runs on game time
// (stops at time scale 0) or, with realtime(), on real time, so menus move while the game is
// paused. Easing: EaseLinear, EaseIn (slow start), EaseKick (out to the target and back to the
// start: a punch), and the kit's default (Ease::Default: a quick start that settles).
//
// cancel() removes a tween and everything chained after it (also when the tween itself has
// ended and its successors still run); no completion callback runs. A tween bound to an owner (owner()) disappears silently once the owner is destroyed.
// Completion callbacks run inside the frame's tween pass and may start or cancel tweens.
// Tweens advance from the update manager's step, so they start moving in the frame after the
// one they were made in.
#include <cstdint>
#include <functional>

#include "platform/core/Math.h"

namespace cc {

class Object;

enum class Ease { Default, EaseLinear, EaseIn, EaseKick };

// The eased fraction of a tween at fraction t (0..1).
float easeValue(Ease ease, float t);

class Tween {
public:
    Tween() = default;

    // From the value `get` reads when the tween begins to `target`.
    static Tween to(std::function<float()> get, std::function<void(float)> set, float target, float duration);
    static Tween to(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 target, float duration);
    static Tween to(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 target, float duration);
    // From a fixed start value.
    static Tween fromTo(float from, float target, float duration, std::function<void(float)> set);
    static Tween fromTo(Vector2 from, Vector2 target, float duration, std::function<void(Vector2)> set);
    // Nothing moves; the completion callback runs after the time (a timer on the tween clock).
    static Tween wait(float duration);

    Tween& delay(float seconds);
    Tween& ease(Ease e);
    Tween& realtime(bool on = true);
    Tween& onComplete(std::function<void()> fn);
    Tween& owner(const Object& o);
    // `next` waits until this tween completes, then begins (its delay counts from then).
    // Returns `next`, so chains read left to right.
    Tween then(Tween next);

    void cancel();
    // Waiting for its delay or its predecessor, or moving.
    bool running() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return running(); }

    static void cancelAll(const Object& owner);
    // Tweens waiting or moving in the running engine.
    static int activeCount();

private:
    explicit Tween(uint64_t id) : id_(id) {}
    static Tween make(float duration, std::function<void()> begin, std::function<void(float)> apply);
    uint64_t id_ = 0;
};

}  // namespace cc

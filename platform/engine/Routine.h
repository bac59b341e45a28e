#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { for (;;) { co_await Seconds{0.5f}; toggle(); } }
//   startRoutine(Blink());
//
// Starting a routine runs its body at once, inside the starting call, up to its first wait.
// Waits: NextFrame, EndOfFrame, FixedStep, Seconds (scaled game time), SecondsRealtime,
// Until{predicate}, another Routine (runs inside the caller and resumes it when it ends), and
// anything with `bool isDone() const` (scene loads, web requests), polled once per frame.
// A wait for the next frame or for seconds resumes after update and before late update, in the
// first later frame whose accumulated time since the wait began reaches the wait. Routines stop
// for good when their owner is destroyed or its object deactivated.
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>

namespace cc {

class Component;

struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};
struct Seconds {
    float seconds;
};
struct SecondsRealtime {
    float seconds;
};
struct Until {
    std::function<bool()> condition;
};

template <class T>
concept Completable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};

// Shared by a running routine and its owner; the scheduler drops entries whose routine died.
// A routine killed while it runs (it deactivated its own object, say) runs on to its next wait
// and is destroyed when control comes back, never under its own feet.
struct RoutineControl {
    std::coroutine_handle<> top;
    Component* owner = nullptr;
    bool finished = false;
    bool running = false;
    bool killed = false;
    void kill();
    // Resumes `h` (the innermost waiting frame) and cleans up a frame that ended or was killed.
    void resume(std::coroutine_handle<> h);
    ~RoutineControl();
};

class Routine;

namespace detail {
enum class WaitKind { Frame, Seconds, Realtime, Until, EndOfFrame, Fixed };
void scheduleWait(const std::shared_ptr<RoutineControl>& ctl, std::coroutine_handle<> h, WaitKind kind, double amount,
                  std::function<bool()> until);
void reportRoutineException();
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    template <detail::WaitKind K>
    struct WaitAwaiter {
        promise_type* p;
        double amount;
        std::function<bool()> until;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { detail::scheduleWait(p->ctl.lock(), h, K, amount, std::move(until)); }
        void await_resume() const noexcept {}
    };

    // Owns the awaited child's frame: it dies with the awaiting frame.
    struct ChildAwaiter {
        Handle child;
        promise_type* parent;
        ChildAwaiter(Handle c, promise_type* p) : child(c), parent(p) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(o.child), parent(o.parent) { o.child = nullptr; }
        ChildAwaiter(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle h) {
            child.promise().ctl = parent->ctl;
            child.promise().continuation = h;
            return child;
        }
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto& pr = h.promise();
            if (pr.continuation) return pr.continuation;
            if (auto ctl = pr.ctl.lock()) ctl->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::weak_ptr<RoutineControl> ctl;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { detail::reportRoutineException(); }

        auto await_transform(NextFrame) { return WaitAwaiter<detail::WaitKind::Frame>{this, 0, {}}; }
        auto await_transform(EndOfFrame) { return WaitAwaiter<detail::WaitKind::EndOfFrame>{this, 0, {}}; }
        auto await_transform(FixedStep) { return WaitAwaiter<detail::WaitKind::Fixed>{this, 0, {}}; }
        auto await_transform(Seconds s) { return WaitAwaiter<detail::WaitKind::Seconds>{this, s.seconds, {}}; }
        auto await_transform(SecondsRealtime s) { return WaitAwaiter<detail::WaitKind::Realtime>{this, s.seconds, {}}; }
        auto await_transform(Until u) { return WaitAwaiter<detail::WaitKind::Until>{this, 0, std::move(u.condition)}; }
        ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter(r.release(), this); }
        template <Completable T>
        auto await_transform(T& op) {
            const T* ptr = &op;
            return WaitAwaiter<detail::WaitKind::Until>{this, 0, [ptr] { return ptr->isDone(); }};
        }
        template <Completable T>
        auto await_transform(const std::shared_ptr<T>& op) {
            std::shared_ptr<T> keep = op;
            return WaitAwaiter<detail::WaitKind::Until>{this, 0, [keep] { return !keep || keep->isDone(); }};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the frame to the control block that runs it; used by Component::startRoutine.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// What startRoutine returns: lets the starter stop that routine, or ask if it is running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineControl> c) : ctl_(std::move(c)) {}
    bool running() const {
        auto c = ctl_.lock();
        return c && c->top && !c->finished && !c->killed;
    }
    std::shared_ptr<RoutineControl> control() const { return ctl_.lock(); }

private:
    std::weak_ptr<RoutineControl> ctl_;
};

}  // namespace cc

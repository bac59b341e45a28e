/*
 * Parks, resumes and destroys coroutine frames. scheduleWait files a waiting frame in one of three
 * engine lists; RoutineControl::resume later continues it and frees the top frame once the routine
 * has ended or was killed.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

void RoutineControl::kill() {
    killed = true;
    if (running || !top) return;
    auto t = top;
    // Cleared before the destroy, because destructors of the routine's locals may call kill again.
    top = nullptr;
    t.destroy();
}

void RoutineControl::resume(std::coroutine_handle<> h) {
    if (killed || !top) return;
    running = true;
    h.resume();
    running = false;
    if ((killed || finished) && top) {
        auto t = top;
        top = nullptr;
        t.destroy();
    }
}

RoutineControl::~RoutineControl() {
    // Otherwise kill would return early and leave the frame allocated.
    running = false;
    kill();
}

namespace detail {

void scheduleWait(const std::shared_ptr<RoutineControl>& ctl, std::coroutine_handle<> h, WaitKind kind, double amount,
                  std::function<bool()> until) {
    if (!ctl || ctl->killed || !Engine::current()) return;
    EngineState& s = engine_detail::state();
    RoutineWait w{ctl, h, kind, 0.0, amount, s.time.frameCount, std::move(until)};
    switch (kind) {
        case WaitKind::Seconds: w.start = s.time.time; break;
        case WaitKind::Realtime: w.start = s.time.realtime; break;
        default: break;
    }
    if (kind == WaitKind::EndOfFrame) s.endWaits.push_back(std::move(w));
    else if (kind == WaitKind::Fixed) s.fixedWaits.push_back(std::move(w));
    else s.frameWaits.push_back(std::move(w));
}

void reportRoutineException() {
    try {
        // Rethrows the exception being handled, so this may only be called while one is; without
        // one, throw ends the program.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("Routine ended by an unknown exception");
    }
}

}  // namespace detail

}  // namespace cc

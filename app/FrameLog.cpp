#include "app/FrameLog.h"

#include <time.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/FrameCheck.h"
#include "platform/engine/Scenes.h"

namespace cc::app {

namespace {
int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the main thread has computed so far, in microseconds: less swayed by a busy machine than
// the wall clock (the driver's worker threads are not in it).
int64_t mainThreadCpuMicros() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1;
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
}  // namespace

FrameLog::FrameLog() {
    std::printf("frame-log main clock_us=%" PRId64 "\n", steadyMicros());
    std::fflush(stdout);
}

void FrameLog::attach(DesktopBackend& window) {
    window_ = &window;
    window.setCaptureFrames(true);
    window.setPresentListener([this](const PresentedFrame& f) { presented(f); });
}

void FrameLog::onRender() { sceneRendered_ = Scenes::activeScene().buildIndex; }

void FrameLog::presented(const PresentedFrame& f) {
    const char* black = "?";
    if (f.pixels) {
        const bool isBlack = looksBlack(*f.pixels);
        black = isBlack ? "1" : "0";
        if (!isBlack) sceneShownDrawn_ = sceneRendered_;
    }
    std::printf("frame %" PRId64 " clock_us=%" PRId64 " cpu_us=%" PRId64 " scene=%d black=%s\n", f.number, f.steadyMicros,
                mainThreadCpuMicros(), sceneRendered_, black);
    std::fflush(stdout);
    // The next frame is judged only while the scene it will most likely show has not been seen drawn.
    const int next = Scenes::activeScene().buildIndex;
    window_->setCaptureFrames(next != sceneShownDrawn_);
}

}  // namespace cc::app

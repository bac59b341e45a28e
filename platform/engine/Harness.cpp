/*
 * Drives an engine from test code by queueing raw input and running frames by hand. Queued input
 * takes effect when a later frame samples it, so the tap and click helpers run one frame between
 * down and up, and leave the up queued for the caller's next step. The remaining setters write
 * straight into the engine's state or move its headless clock.
 */
#include "platform/engine/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Screen.h"
#include "platform/engine/detail/EngineState.h"

namespace cc {

Harness::Harness(EngineConfig config) {
    if (config.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cc-test-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) {
            config.dataDir = made;
            ownsDataDir_ = true;
        }
    }
    dataDir_ = config.dataDir;
    engine_ = std::make_unique<Engine>(std::move(config));
}

Harness::~Harness() {
    // The engine goes first, so its teardown is over before its data directory disappears. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame();
}

void Harness::stepSeconds(float seconds) {
    // Rounds up to whole frames: at a frame time of 0.02, 0.05 seconds is 2.5 and runs 3. Taking
    // off 1e-6 keeps a quotient such as 5.0000001 at 5 frames instead of 6.
    int frames = static_cast<int>(std::ceil(seconds / engine_->config().frameTime - 1e-6));
    step(frames);
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->runFrame();
    }
    // Tested once more because the last frame may have met the condition; with maxFrames 0 this is
    // the only test.
    return done();
}

void Harness::pressKey(KeyCode k) { Input::queueKey(k, true); }
void Harness::releaseKey(KeyCode k) { Input::queueKey(k, false); }
void Harness::tapKey(KeyCode k) {
    pressKey(k);
    step();
    releaseKey(k);
}
void Harness::touchDown(Vector2 pos, int finger) { Input::queueTouch(finger, TouchPhase::Began, pos); }
void Harness::touchMove(Vector2 pos, int finger) { Input::queueTouch(finger, TouchPhase::Moved, pos); }
void Harness::touchUp(Vector2 pos, int finger) { Input::queueTouch(finger, TouchPhase::Ended, pos); }
void Harness::tap(Vector2 pos, int finger) {
    touchDown(pos, finger);
    step();
    touchUp(pos, finger);
}
void Harness::click(Vector2 pos) {
    Input::queueMouseButton(0, true, pos);
    step();
    Input::queueMouseButton(0, false, pos);
}

void Harness::pauseApp(double secondsInBackground) {
    engine_->setAppPaused(true);
    engine_->setAppFocused(false);
    advanceRealTime(secondsInBackground);
    engine_->setAppFocused(true);
    engine_->setAppPaused(false);
}

void Harness::setCurrentYear(int year) { engine_->state().time.calendarYear = year; }
void Harness::setReachability(NetworkReachability r) { engine_->state().app.reachability = r; }

void Harness::setDevice(const std::string& name) {
    const DeviceInfo* d = Device::preset(name);
    if (!d) {
        Log::warning("Unknown device preset \"" + name + "\"");
        return;
    }
    EngineState& s = engine_->state();
    s.device = *d;
    s.screen.width = s.screen.nativeWidth = d->screenWidth;
    s.screen.height = s.screen.nativeHeight = d->screenHeight;
    s.screen.dpi = d->dpi;
    s.app.platform = d->deviceType == DeviceType::Handheld ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer;
}

void Harness::advanceRealTime(double seconds) {
    // Without a headless backend this does nothing, and pauseApp then only switches the pause and
    // focus flags.
    if (auto* hb = engine_->headlessBackend()) hb->advance(seconds);
}

}  // namespace cc

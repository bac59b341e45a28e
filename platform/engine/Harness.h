#pragma once
// A headless engine for tests, benchmarks and the demo: step frames or seconds, press keys and
// touches, pause and resume the app (moving real time while it is in the background), switch
// reachability and pick a device preset. It works in a fresh temporary data directory unless
// given one, and removes it afterwards.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace cc {

class Harness {
public:
    explicit Harness(EngineConfig config = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }

    void step(int frames = 1);
    void stepSeconds(float seconds);  // frames of the headless frame time
    // Steps until `done` holds (true) or maxFrames have run (false).
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 10000);

    void pressKey(KeyCode k);    // down at the next sample
    void releaseKey(KeyCode k);  // up at the next sample
    void tapKey(KeyCode k);      // down for one frame, then up
    void touchDown(Vector2 pos, int finger = 0);
    void touchMove(Vector2 pos, int finger = 0);
    void touchUp(Vector2 pos, int finger = 0);
    void tap(Vector2 pos, int finger = 0);  // down one frame, up the next
    void click(Vector2 pos);                // mouse button 0 down and up

    // The app goes to the background for `seconds` of real time, then comes back.
    void pauseApp(double secondsInBackground);
    void setReachability(NetworkReachability r);
    void setDevice(const std::string& presetName);
    // The calendar year the device's clock shows from now on (0: the wall clock's again).
    void setCurrentYear(int year);
    // Moves the real-time clock without running frames (e.g. a slow frame).
    void advanceRealTime(double seconds);

private:
    std::unique_ptr<Engine> engine_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
};

}  // namespace cc

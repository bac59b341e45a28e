#pragma once
// A telemetry line per simulated second about the player's car (the car tagged "Player", else
// the first car), for command-line checks of the handling:
//   car t=<s> speed=<km/h> slip=<deg> up=<y> grounded=<0|1>
// t counts whole seconds of scaled time since the active scene was loaded, so a paused race
// prints nothing and every level starts at t=0.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"

namespace cc {

class CarController;

class CarTrace : public EngineSystem {
public:
    using Sink = std::function<void(const std::string& line)>;
    // Without a sink the lines go to standard output. Registers itself with the engine.
    explicit CarTrace(Engine& engine, Sink sink = {});
    ~CarTrace() override;
    CarTrace(const CarTrace&) = delete;
    CarTrace& operator=(const CarTrace&) = delete;

    static std::string line(int second, const CarController& car);
    void onFrameEnd() override;

private:
    Engine& engine_;
    Sink sink_;
    int lastSecond_ = -1;
    float lastLevelTime_ = 0.0f;
};

}  // namespace cc

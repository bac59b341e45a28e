/*
 * Prints one status line about the player's car for each new second of level time. The object
 * registers with the engine on construction, and onFrameEnd then checks the clock every frame,
 * finds the car and passes the text from line() to the sink or standard output.
 */
#include "platform/vehicle/CarTrace.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace cc {

namespace {
CarController* playerCar() {
    if (SceneObject* o = SceneObject::findWithTag("Player"))
        if (auto* c = o->getComponent<CarController>()) return c;
    return SceneObject::findObjectOfType<CarController>();
}
}  // namespace

CarTrace::CarTrace(Engine& engine, Sink sink) : engine_(engine), sink_(std::move(sink)) { engine_.addSystem(this); }

// Unregistering keeps the engine from calling a destroyed object, so the engine must outlive the
// trace.
CarTrace::~CarTrace() { engine_.removeSystem(this); }

std::string CarTrace::line(int second, const CarController& car) {
    const Rigidbody* rb = car.body();
    // Measured from the body because car.speed can be overwritten by other code.
    const float kmh = rb ? Vec::magnitude(rb->velocity()) * 3.6f : 0.0f;
    char buf[160];
    std::snprintf(buf, sizeof buf, "car t=%d speed=%.1f slip=%.1f up=%.2f grounded=%d", second, kmh, car.slipAngle(),
                  car.transform().up().y, car.isGrounded ? 1 : 0);
    return buf;
}

void CarTrace::onFrameEnd() {
    const float t = Time::timeSinceLevelLoad();
    if (t < lastLevelTime_) lastSecond_ = -1;  // a new scene
    lastLevelTime_ = t;
    const int second = static_cast<int>(std::floor(t));
    // A long frame that jumps from second 3 to 6 yields one line, for 6.
    if (second <= lastSecond_) return;
    lastSecond_ = second;
    CarController* car = playerCar();
    if (!car) return;
    const std::string text = line(second, *car);
    if (sink_) {
        sink_(text);
    } else {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
}

}  // namespace cc

// Headless run: the autopilot drives a car around a test loop for 60 simulated seconds and
// prints its lap times and top speed. It fails (exit 1) when the car leaves the loop (more than
// a lane's half width from its line), turns over or completes no lap: a best lap means nothing
// from a car that cut across the grass.
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarAutopilot.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SkidMarkManager.h"
#include "platform/vehicle/TrackPieces.h"

using namespace cc;

int main() {
    Harness h;
    TrackPieces::ground("Ground", {0, 0, 0}, {600, 600});
    SceneObject::create("SkidMarks")->addComponent<SkidMarkManager>();
    const float straight = 120.0f, radius = 30.0f;
    SceneObject* car = CarBuilder::build("Car", {0, 0.3f, 5.0f}, Quat::identity());
    auto* pilot = car->addComponent<CarAutopilot>();
    pilot->waypoints = TrackPieces::loopWaypoints({0, 0, 0}, straight, radius);
    auto* control = car->getComponent<CarController>();
    constexpr float kHalfWidth = 6.0f;  // metres either side of the loop's line
    float top = 0.0f, lowestUp = 1.0f, simulated = 0.0f, farthest = 0.0f;
    int departures = 0;
    bool off = false;
    const float frame = static_cast<float>(h.engine().config().frameTime);
    while (simulated < 60.0f) {
        h.step();
        simulated += frame;
        top = std::max(top, control->speed);
        lowestUp = std::min(lowestUp, car->transform().up().y);
        const float away = TrackPieces::distanceFromLoop(pilot->waypoints, car->transform().position());
        farthest = std::max(farthest, away);
        if (away > kHalfWidth && !off) ++departures;
        off = away > kHalfWidth;
        if (std::getenv("DEMO_TRACE") && Time::frameCount() % 60 == 0) {
            Vector3 p = car->transform().position();
            std::printf("t=%.0f p=(%.1f %.1f %.1f) v=%.1f next=%d steer=%.2f\n", simulated, p.x, p.y, p.z, control->speed, pilot->nextWaypoint(), control->steerInput);
        }
    }
    std::printf("simulated %.1f s: laps %d, best lap %.2f s, last lap %.2f s, top speed %.1f km/h\n", simulated,
                pilot->laps(), pilot->bestLapTime(), pilot->lastLapTime(), top);
    std::printf("lowest up.y %.3f (1 = level), skid sections %d\n", lowestUp,
                SceneObject::findObjectOfType<SkidMarkManager>()->count());
    std::printf("left the loop %d times (farthest %.1f m from its line, lane half width %.0f m)\n", departures, farthest,
                kHalfWidth);
    const bool ok = pilot->laps() > 0 && departures == 0 && lowestUp > 0.5f;
    if (!ok) std::printf("FAILED: %s\n", pilot->laps() == 0 ? "no lap" : departures > 0 ? "the car left the loop" : "the car turned over");
    return ok ? 0 : 1;
}

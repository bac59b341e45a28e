/*
 * Feeds steering, gas and brake to the CarController on the same object so that it follows a
 * closed loop of waypoints. Each fixed step first advances the next waypoint if it was passed and
 * updates the lap count, then steers at a point further along the loop and picks a speed from the
 * bends ahead. That waypoint index is the shared state the helpers start from.
 */
#include "platform/vehicle/CarAutopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"

namespace cc {

void CarAutopilot::onStart() {
    if (waypoints.empty()) return;
    // Start towards the nearest waypoint ahead.
    Vector3 p = transform().position();
    float best = 1e30f;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        float d = Vec::distance(p, waypoints[i]);
        if (d < best) {
            best = d;
            next_ = static_cast<int>(i);
        }
    }
    // Takes the one after the nearest, so the car does not turn back for a point it may stand on.
    // The modulo wraps the last index to 0.
    next_ = (next_ + 1) % static_cast<int>(waypoints.size());
}

// Spends lookAhead along the path: with 9 to go and the next waypoint 4 away, the aim lies 5
// further on towards the following one. The guard ends the walk after one round if the loop is
// shorter than that.
Vector3 CarAutopilot::aimPoint(const Vector3& from) const {
    const int n = static_cast<int>(waypoints.size());
    float left = lookAhead;
    Vector3 a = from;
    int i = next_;
    for (int guard = 0; guard < n; ++guard) {
        Vector3 b = waypoints[static_cast<size_t>(i)];
        float d = Vec::distance(a, b);
        if (d >= left) return a + (b - a) * (left / std::max(d, 1e-4f));
        left -= d;
        a = b;
        i = (i + 1) % n;
    }
    return a;
}

float CarAutopilot::cornerSharpness() const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 3) return 0.0f;
    // Heading change over the next few waypoints: a long bend reads as sharp as a hairpin.
    float turn = 0.0f;
    for (int k = 0; k < 4; ++k) {
        int i = (next_ + k) % n;
        Vector3 a = waypoints[static_cast<size_t>((i + n - 1) % n)], b = waypoints[static_cast<size_t>(i)],
                c = waypoints[static_cast<size_t>((i + 1) % n)];
        turn += Vec::angle(b - a, c - b);
    }
    // A summed turn of 30 gives 0.5; 60 or more counts as sharpest.
    return std::clamp(turn / 60.0f, 0.0f, 1.0f);
}

void CarAutopilot::onFixedUpdate() {
    CarController* car = sceneObject().getComponent<CarController>();
    if (!car || waypoints.size() < 2) return;
    car->externalInputs = true;
    const float dt = Time::fixedDeltaTime();
    lapTimer_ += dt;
    Transform& t = transform();
    Vector3 p = t.position();
    const int n = static_cast<int>(waypoints.size());
    const Vector3 target = waypoints[static_cast<size_t>(next_)];
    // Height is left out, so a waypoint above or below the road can still be reached.
    const float away = Vec::distance(Vector3(p.x, 0, p.z), Vector3(target.x, 0, target.z));
    // Passed: close enough, or already behind the car (a wide line skipped the exact point).
    bool behind = t.inverseTransformPoint(target).z < 0.0f && away < 3.0f * reachRadius;
    if (away < reachRadius || behind) {
        next_ = (next_ + 1) % n;
        // With four waypoints, every fourth pass completes a lap, wherever on the loop the car
        // began.
        if (++passed_ % n == 0) {
            ++laps_;
            lastLap_ = lapTimer_;
            if (bestLap_ == 0.0f || lapTimer_ < bestLap_) bestLap_ = lapTimer_;
            lapTimer_ = 0.0f;
        }
    }
    Vector3 aim = aimPoint(p);
    Vector3 local = t.inverseTransformPoint(aim);
    // The floor on z keeps the angle within 90 degrees either side, so an aim point behind the car
    // gives a hard turn towards its side.
    float angle = std::atan2(local.x, std::max(local.z, 0.1f)) * Mathf::Rad2Deg;
    car->steerInput = std::clamp(angle / 25.0f, -1.0f, 1.0f);
    // Blends linearly: at sharpness 0.5 the defaults give 65.
    float wanted = cruiseSpeed + (cornerSpeed - cruiseSpeed) * cornerSharpness();
    float diff = wanted - car->speed;
    // Gas and brake read opposite signs of the difference, so they are never pressed together.
    car->gasInput = std::clamp(diff / 10.0f, 0.0f, 1.0f);
    car->brakeInput = car->speed > 5.0f ? std::clamp(-diff / 15.0f, 0.0f, 1.0f) : 0.0f;
    car->handbrakeInput = 0.0f;
}

}  // namespace cc

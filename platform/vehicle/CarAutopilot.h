#pragma once
// Drives a car along a closed loop of waypoints (the demo and the game's autopilot): steers
// at a point ahead on the loop, slows for sharp corners, and counts laps and the best lap time.
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc {

class CarController;

class CarAutopilot : public Component {
public:
    std::vector<Vector3> waypoints;  // a closed loop, in driving order
    float lookAhead = 9.0f;          // metres ahead on the loop to aim at
    float cruiseSpeed = 90.0f;       // km/h on straights
    float cornerSpeed = 40.0f;       // km/h through the sharpest corners
    float reachRadius = 8.0f;        // a waypoint counts as passed this close

    int laps() const { return laps_; }
    float bestLapTime() const { return bestLap_; }  // seconds, 0 before the first full lap
    float lastLapTime() const { return lastLap_; }
    int nextWaypoint() const { return next_; }

    void onStart() override;
    void onFixedUpdate() override;

private:
    Vector3 aimPoint(const Vector3& from) const;
    float cornerSharpness() const;

    int next_ = 0;
    int passed_ = 0;
    int laps_ = 0;
    float lapTimer_ = 0.0f;
    float bestLap_ = 0.0f;
    float lastLap_ = 0.0f;
};

}  // namespace cc

#pragma once
// Counts the car's turns about its three axes while it is in the air and names the first whole
// trick on landing (screw before flip before spin).
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class DaveDevudiCoinManager;
class DaveDevudiLevelControl;
class RaceCar;

class BackFlipCounter : public Component {
public:
    BackFlipCounter();

    float screw = 0, deltaRotationscrew = 0, currentRotationscrew = 0, WindupRotationscrew = 0;
    float flips = 0, deltaRotationflip = 0, currentRotationflip = 0, WindupRotationflip = 0;
    float spins = 0, deltaRotationspin = 0, currentRotationspin = 0, WindupRotationspin = 0;
    Ref<RaceCar> carcontrol;
    Ref<DaveDevudiCoinManager> coinmanager;
    Ref<DaveDevudiLevelControl> levelcontrol;
    // Points given for tricks in the attempt (the results line reads it).
    int pointsGiven = 0;

    void onStart() override;
    void onUpdate() override;

    // Zeroes the turn counts and windups; the current angles become the car's present pose (also
    // at start, so the spawn heading is never wound into the first jump).
    void Reset();
    void FlipsDone(const std::string& prefix, int count, const std::string& Direction);

private:
    void wind(float e, float& current, float& delta, float& windup, float& turns);
    // The last per-axis reading, so pitch reads on through +-90 degrees.
    Vector3 lastReading_{0.0f};
};

}  // namespace cc::game

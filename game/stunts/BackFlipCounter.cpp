#include "game/stunts/BackFlipCounter.h"

#include <cmath>

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "game/pickups/DaveDevudiCoinManager.h"
#include "platform/engine/SceneObject.h"

namespace cc::game {

BackFlipCounter::BackFlipCounter() { on("ResetFlips", &BackFlipCounter::Reset); }

void BackFlipCounter::onStart() {
    if (!carcontrol) carcontrol = getComponent<RaceCar>();
    if (!coinmanager) coinmanager = getComponent<DaveDevudiCoinManager>();
    if (SceneObject* m = SceneObject::find("Manager")) levelcontrol = m->getComponent<DaveDevudiLevelControl>();
    // The first jump measures from the pose the car starts the level in, as after a respawn.
    lastReading_ = Quat::EulerAngles(transform().rotation());
    Reset();
}

void BackFlipCounter::wind(float e, float& current, float& delta, float& windup, float& turns) {
    delta = current - e;
    current = e;
    // A jump across the 0/360 seam is a small turn, not most of a turn the other way.
    if (delta >= 300.0f) delta -= 360.0f;
    else if (delta <= -300.0f) delta += 360.0f;
    windup += delta;
    turns = windup / 360.0f;
}

void BackFlipCounter::onUpdate() {
    if (!carcontrol || !coinmanager) return;
    const Vector3 e = Quat::EulerAnglesNear(transform().rotation(), lastReading_);
    lastReading_ = e;
    if (!carcontrol->grounded) {
        wind(e.y, currentRotationscrew, deltaRotationscrew, WindupRotationscrew, screw);
        wind(e.x, currentRotationflip, deltaRotationflip, WindupRotationflip, flips);
        wind(e.z, currentRotationspin, deltaRotationspin, WindupRotationspin, spins);
        return;
    }
    const int s = static_cast<int>(screw), f = static_cast<int>(flips), p = static_cast<int>(spins);
    if (s >= 1) FlipsDone("Rigth", std::abs(s), " Screw");
    else if (s <= -1) FlipsDone("Left", std::abs(s), " Screw");
    else if (f >= 1) FlipsDone("Back", std::abs(f), " Flip");
    else if (f <= -1) FlipsDone("Front", std::abs(f), " Flip");
    else if (p >= 1) FlipsDone("Rigth", std::abs(p), " Spin");
    else if (p <= -1) FlipsDone("Left", std::abs(p), " Spin");
}

void BackFlipCounter::Reset() {
    screw = flips = spins = 0.0f;
    WindupRotationscrew = WindupRotationflip = WindupRotationspin = 0.0f;
    // The next airborne frame measures from the pose the car is in now. Measured from zero, a
    // car set down facing any way but the zero heading would wind that heading into its next
    // jump and be paid for a turn it never made.
    lastReading_ = Quat::EulerAnglesNear(transform().rotation(), lastReading_);
    currentRotationscrew = lastReading_.y;
    currentRotationflip = lastReading_.x;
    currentRotationspin = lastReading_.z;
}

void BackFlipCounter::FlipsDone(const std::string& prefix, int count, const std::string& Direction) {
    flips = WindupRotationflip = 0.0f;
    spins = 0.0f;
    screw = 0.0f;
    currentRotationspin = WindupRotationspin = 0.0f;
    currentRotationflip = currentRotationscrew = WindupRotationscrew = 0.0f;
    if (count <= 0) return;
    if (coinmanager) {
        coinmanager->SpawnText(prefix + Direction, coinmanager->SpecialTarget.get());
        coinmanager->SpawnText(std::to_string(count * 100) + " Pts.", coinmanager->PointTarget.get());
    }
    if (levelcontrol) {
        levelcontrol->Points += count * 100;
        pointsGiven += count * 100;
        levelcontrol->UpdatePointsFeedBack();
    }
    if (coinmanager) coinmanager->SetCoinBonus(10);
}

}  // namespace cc::game

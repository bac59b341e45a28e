/*
 * Moves a phase through 0 to 1 and places the object at its starting local position plus the
 * offset scaled by the curve.
 */
#include "spaceracer/SlideMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

void SlideMotion::onCreate() {
    start_ = transform().localPosition();
    phase_ = Random::Range(0.0f, 1.0f);
}

float SlideMotion::curve(float t) const {
    if (motionCurve.empty()) return 0.0f;
    if (t <= motionCurve.front().x) return motionCurve.front().y;
    for (size_t i = 1; i < motionCurve.size(); ++i) {
        const Vector2 a = motionCurve[i - 1], b = motionCurve[i];
        // With the default keys, t = 0.25 lies halfway to (0.5, 1) and gives 0.5. Keys with equal
        // times take the later value, which avoids a division by zero.
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return motionCurve.back().y;
}

void SlideMotion::onUpdate() {
    const RunPlayer* p = GameSpaceRacerManager::Player();
    const float pace = std::min(1.0f, p ? p->SpeedMultiplier() : 1.0f);
    if (cycleTime > 0.0f) phase_ += pace * Time::deltaTime() / cycleTime;
    // Wraps the phase into 0 to 1: 1.1 becomes 0.1.
    phase_ -= std::floor(phase_);
    transform().setLocalPosition(start_ + offset * curve(phase_));
}

}  // namespace cc::spaceracer

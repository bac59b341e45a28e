/*
 * Shifts the centre-of-mass point in two ways, slider first and then the there-and-back trip.
 * SetActive() starts a trip only when none is running, and currentmovment steps from backward to
 * forward to none.
 */
#include "game/driver/RaziVoduComManipulator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc::game {

void RaziVoduComManipulator::SetActive() {
    if (currentmovment == Movement::none) currentmovment = Movement::backward;
}

void RaziVoduComManipulator::onUpdate() {
    if (!COM) return;
    Transform& t = COM->transform();
    const float dt = Time::deltaTime();
    // A non-finite value would pass through the clamp and spoil the position for good.
    if (useslider && std::isfinite(offsetslider)) {
        Vector3 p = t.localPosition();
        const float lo = std::min(ComStart.z, ComEnd.z) - sliderReach, hi = std::max(ComStart.z, ComEnd.z) + sliderReach;
        p.z = std::clamp(p.z - offsetslider / 10.0f, lo, hi);
        t.setLocalPosition(p);
    }
    auto approach = [&](const Vector3& goal, Movement next) {
        const Vector3 p = Vec::lerp(t.localPosition(), goal, dt * movemultiplier);
        // Each step covers only a fraction of the remaining distance, so the snap within 0.001 is
        // what lets the equality test below end the leg.
        t.setLocalPosition(glm::length(p - goal) < 1e-3f ? goal : p);
        if (t.localPosition() == goal) currentmovment = next;
    };
    if (currentmovment == Movement::backward) approach(ComEnd, Movement::forward);
    else if (currentmovment == Movement::forward) approach(ComStart, Movement::none);
}

}  // namespace cc::game

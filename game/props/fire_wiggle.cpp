/*
 * Cycles a particle system between recovery and decline, using the values read at start as the
 * reference for both. The puff resets t, which starts the next recovery.
 */
#include "game/props/fire_wiggle.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSystem.h"

namespace cc::game {

namespace {
// Closes a thirtieth of the gap per call, so it nears the target without reaching it.
void ease(float& v, float to) { v += (to - v) / 30.0f; }
}  // namespace

void fire_wiggle::onStart() {
    if (!particles) particles = getComponent<ParticleSystem>();
    if (ParticleSystem* p = particles.get()) {
        rate_ = p->emissionRate;
        lifetime_ = p->startLifetime;
        speed_ = p->startSpeed;
        size_ = p->startSize;
    }
}

void fire_wiggle::onUpdate() {
    ParticleSystem* p = particles.get();
    if (!p) return;
    t += Time::deltaTime();
    wiggle_t += Time::deltaTime();
    // The limit swings between 3 and 5 seconds, as wiggle_t runs on through the puffs.
    if (t <= 4.0f - std::sin(wiggle_t)) {
        ease(p->emissionRate, rate_);
        ease(p->startLifetime, lifetime_);
        ease(p->startSpeed, speed_);
        ease(p->startSize, size_);
        return;
    }
    ease(p->emissionRate, rate_ * 0.4f);
    ease(p->startLifetime, lifetime_ * 0.9f);
    // The test sits above the 0.4 target because easing never quite gets there; from the full rate
    // it takes about a hundred updates.
    if (p->emissionRate < rate_ * 0.42f) {
        p->emissionRate = rate_ * 1.1f;
        p->startLifetime = lifetime_ * 1.1f;
        p->startSpeed = speed_ * 0.7f;
        p->startSize = size_ * 1.1f;
        t = 0.0f;
    }
}

}  // namespace cc::game

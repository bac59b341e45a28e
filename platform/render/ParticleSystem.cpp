/*
 * Simulates particles on the CPU. Each frame onUpdate() passes the frame time to simulate(), which
 * moves and ages live particles, removes expired ones and then, while playing, spawns new ones
 * through emit(). Stopping ends only the spawning, whereas pausing freezes everything.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc {

void ParticleSystem::onStart() {
    if (playOnAwake) play();
}

void ParticleSystem::onUpdate() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    // Resuming from a pause keeps the elapsed time; only a fresh start resets it.
    if (!playing_) time_ = 0.0f;
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::stop() {
    playing_ = false;
    paused_ = false;
    emitAccumulator_ = 0.0f;
}

void ParticleSystem::pause() { paused_ = true; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int n) {
    for (int i = 0; i < n; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    // Particles over the limit are dropped, not postponed.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Random& rng = rng_;
    // A direction in a cone around +Z (the object's forward).
    float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    // Picking the cosine evenly spreads directions evenly over the cone's cap instead of crowding
    // the axis. At 90 degrees a random value of 0.5 gives cosT = 0.5, 60 degrees off axis.
    float cosT = 1.0f - rng.value() * (1.0f - std::cos(spread));
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = rng.value() * 2.0f * Mathf::PI;
    Vector3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    if (worldSpace) {
        p.position = transform().position();
        p.velocity = transform().transformDirection(local) * startSpeed;
    } else {
        p.velocity = local * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    const Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so expired particles free room under maxParticles for new ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    time_ += dt;
    if (!loop && time_ > duration) {
        playing_ = false;
        return;
    }
    // Carries fractions between frames: at 10 per second and 0.016 s steps, the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    emitAccumulator_ += std::max(0.0f, emissionRate) * dt;
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    emit(n);
}

std::vector<Particle> ParticleSystem::worldParticles() const {
    if (worldSpace) return particles_;
    std::vector<Particle> out = particles_;
    // Only positions are converted; velocities stay in local space.
    for (auto& p : out) p.position = transform().transformPoint(p.position);
    return out;
}

}  // namespace cc

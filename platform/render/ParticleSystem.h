#pragma once
// CPU-simulated particles: emitted at `emissionRate` per second from the object's position
// (with a cone spread), each living `startLifetime` seconds, moving at `startSpeed` along the
// object's forward axis, `startSize` across, tinted `startColor` fading out over its life.
// Drawn as camera-facing quads with `material` (a "Particles/..." shader).
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace cc {

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::white();
};

class ParticleSystem : public Component {
public:
    float emissionRate = 10.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    float spreadAngle = 25.0f;  // cone half-angle in degrees
    int maxParticles = 1000;
    bool loop = true;
    bool playOnAwake = true;
    float duration = 5.0f;
    bool worldSpace = true;  // particles stay where they were emitted when the object moves
    std::shared_ptr<Material> material;

    void play();
    void stop();   // stops emitting; live particles finish
    void clear();  // removes live particles
    void pause();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Emits n particles at once.
    void emit(int n);
    // Advances by dt seconds (the engine calls it every frame with the scaled frame time).
    void simulate(float dt);
    // World-space particles (local ones transformed by the object's pose).
    std::vector<Particle> worldParticles() const;
    const std::vector<Particle>& particles() const { return particles_; }

    void onStart() override;
    void onUpdate() override;

private:
    void spawnOne();
    std::vector<Particle> particles_;
    float emitAccumulator_ = 0.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    // Its own stream, so effects never shift the game's random sequence.
    Random rng_{0x5EED5EEDull};
};

}  // namespace cc

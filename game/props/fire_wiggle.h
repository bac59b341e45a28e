#pragma once
// Makes an exhaust flame splutter: for a while (4 s, less a slow sine) the particle system eases
// back to its start values; then it dies down towards 40 % emission and 90 % lifetime and, once
// it is low, gives a puff (more particles, longer lived, slower and bigger) and starts over.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class ParticleSystem;
}

namespace cc::game {

class fire_wiggle : public Component {
public:
    Ref<ParticleSystem> particles;  // the object's own when unset
    float t = 0.0f;
    float wiggle_t = 0.0f;

    void onStart() override;
    void onUpdate() override;

private:
    float rate_ = 0, lifetime_ = 0, speed_ = 0, size_ = 0;  // the start values
};

}  // namespace cc::game

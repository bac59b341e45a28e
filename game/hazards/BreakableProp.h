#pragma once
// A prop that bursts into its triangles when a car hits it: on the first contact with an object
// tagged "Player" it hands itself to VMExplode, which breaks it with the VMBasicMeshExploder on
// it (and leaves it whole on a slow device).
#include <memory>

#include "platform/engine/Component.h"

namespace cc {
class AudioClip;
}

namespace cc::game {

class BreakableProp : public Component {
public:
    std::shared_ptr<AudioClip> BurstSound;  // heard where the prop was

    void onCollisionEnter(const Collision& c) override;
    void onTriggerEnter(Collider& other) override;

private:
    void hit(const SceneObject& by);
    bool hit_ = false;
};

}  // namespace cc::game

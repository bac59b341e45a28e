#pragma once
// A wreck beside or on the track (tagged "demolition"): the car's wheels crush it stage by
// stage. Each accepted hit plays a damage sound and shows the next damage model (mesh and
// collider) and then waits 1 s before it takes the next; at the last stage it says one of its
// damaged voices and stays as it is.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {
class AudioClip;
class AudioSource;
class Mesh;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
class Texture2D;
}  // namespace cc

namespace cc::game {

class CarDamageHandler : public Component {
public:
    std::vector<std::shared_ptr<Mesh>> DamageModel;  // one per stage, stage 0 first
    Ref<MeshFilter> FilterToSwap;
    Ref<MeshCollider> ColliderToSwap;
    std::vector<std::shared_ptr<AudioClip>> DamageAudio, DamagedVoice;
    Ref<AudioSource> Audio;
    bool canreciveDamage = false;
    std::vector<std::shared_ptr<Texture2D>> CarTex;
    Ref<MeshRenderer> CarRenderer;
    int ID = 0;

    void onStart() override;
    void SetDamage(float amount);

private:
    void show(int stage);
    Routine recover();
};

}  // namespace cc::game

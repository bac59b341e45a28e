#pragma once
// A totem beside the track. The first time the car hits it, it changes to its used look, makes
// its hit effect, drops one coin 5 m from its centre on the side towards +Z, and pulses in size
// for `animatetime` seconds (also when it shrinks: EndSize below StartSize). Updated through the
// update manager.
#include <memory>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc {
class AudioClip;
class AudioSource;
class Texture2D;
}  // namespace cc

namespace cc::game {

class RaziVoduTotem : public Component {
public:
    float groundoffset = 0.25f;
    float animatetime = 2;
    float timemultiplier = 0.5f;
    Vector3 StartSize{1, 1, 1};
    Vector3 EndSize{0.7f, 0.7f, 0.7f};
    Vector3 center{0.0f};
    float currentanimtime = 0;
    bool animate = false;
    bool used = false;
    std::shared_ptr<Texture2D> ActiveTexture, InactiveTexture;
    Ref<SceneObject> HitFX, HitEffectPos;
    Ref<SceneObject> coin;  // template of the dropped coin
    Ref<AudioSource> HitAudio;  // plays HitSound when the coin drops
    std::shared_ptr<AudioClip> HitSound;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& c) override;
    void SpawnCoin();
    void UpdateMe();

    // A point on the half circle of `radius` around `center` towards +Z, groundoffset up.
    Vector3 RandomCircle(const Vector3& center, float radius) const;
    // aMin + a back-and-forth of aValue between 0 and (aMax - aMin), in either direction.
    static float PingPong(float aValue, float aMin, float aMax);
};

}  // namespace cc::game

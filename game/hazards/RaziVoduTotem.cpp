/*
 * Reacts to one car hit and then pulses in size. The first "Player" contact goes to SpawnCoin,
 * which sets used, drops the coin and raises animate; UpdateMe then counts currentanimtime down
 * and ends the pulse. onStart has to record center before a hit, because the coin is placed around
 * it.
 */
#include "game/hazards/RaziVoduTotem.h"

#include <cmath>

#include "game/hazards/HazardHits.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/UpdateManager.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

void RaziVoduTotem::onStart() {
    center = transform().position();
    currentanimtime = animatetime;
    if (auto* r = getComponent<MeshRenderer>(); r && r->sharedMaterial() && ActiveTexture)
        r->sharedMaterial()->setMainTexture(ActiveTexture);
}

// The callback holds this, so onDisable has to take it out again.
void RaziVoduTotem::onEnable() { UpdateManager::add(*this, [this] { UpdateMe(); }); }
void RaziVoduTotem::onDisable() { UpdateManager::remove(*this); }

void RaziVoduTotem::onCollisionEnter(const Collision& c) {
    if (used || !c.gameObject || !c.gameObject->compareTag("Player")) return;
    SpawnCoin();
}

void RaziVoduTotem::SpawnCoin() {
    currentanimtime = animatetime;
    if (auto* r = getComponent<MeshRenderer>(); r && InactiveTexture) r->material()->setMainTexture(InactiveTexture);
    if (HitFX) {
        const Vector3 at = HitEffectPos ? HitEffectPos->transform().position() : transform().position();
        instantiate(*HitFX, at, HitFX->transform().rotation());
    }
    animate = true;
    if (HitAudio && HitSound) HitAudio->playOneShot(HitSound);
    if (coin) {
        SceneObject* dropped = instantiate(*coin, RandomCircle(center, 5.0f), coin->transform().rotation());
        if (dropped) {
            dropped->transform().setLocalScale(Vector3(1.0f));
            dropped->setActive(true);
        }
    }
    used = true;
    HazardHits::record(sceneObject());
}

Vector3 RaziVoduTotem::RandomCircle(const Vector3& c, float radius) const {
    // -90..90 degrees from +Z: the half circle on the +Z side of the totem.
    const float angle = (Random::global().value() - 0.5f) * 180.0f * 0.017453292f;
    // The angle is measured from +Z, so sine goes to x and cosine to z: with radius 5, 0 degrees
    // gives z + 5 and 90 degrees gives x + 5.
    return {c.x + std::sin(angle) * radius, c.y + groundoffset, c.z + std::cos(angle) * radius};
}

float RaziVoduTotem::PingPong(float aValue, float aMin, float aMax) {
    const float span = aMax - aMin;
    // The sign is applied outside so the inner length stays positive: from 1 to 0.7, a value of
    // 0.1 gives 0.9, and 0.4 has turned back and gives 0.8.
    return aMin + Mathf::Sign(span) * Mathf::PingPong(aValue, std::fabs(span));
}

void RaziVoduTotem::UpdateMe() {
    if (!animate) return;
    currentanimtime -= Time::deltaTime();
    // The phase comes from game time, not from the hit. At multiplier 0.5 and a span of 0.3, there
    // and back takes 1.2 s.
    const float v = Time::time() * timemultiplier;
    transform().setLocalScale(Vector3(PingPong(v, StartSize.x, EndSize.x), PingPong(v, StartSize.y, EndSize.y),
                                      PingPong(v, StartSize.z, EndSize.z)));
    if (currentanimtime <= 0) {
        animate = false;
        // The countdown can end at any point of the pulse, so the size is put back explicitly.
        transform().setLocalScale(StartSize);
    }
}

}  // namespace cc::game

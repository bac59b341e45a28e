/*
 * Handles one ring from touch to removal. OnCollected checks isOut, tints the effect, reports the
 * power-up and then removes the ring, by pool or by switching it off.
 */
#include "spaceracer/PowerupCollectable.h"

#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/ObjectPool.h"
#include "platform/render/MeshRenderer.h"
#include "spaceracer/ObjectHelpers.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/RunPlayer.h"
#include "spaceracer/SpacerRacerPowerup.h"

namespace cc::spaceracer {

void PowerupCollectable::onCreate() {
    if (!powerup) powerup = sceneObject().getComponentInChildren<SpacerRacerPowerup>(true);
}

void PowerupCollectable::onStart() {
    int layer = LayerMask::nameToLayer("VMObject1");
    // Falls back to the built-in constant when the layer name is not known.
    setLayerRecursive(sceneObject(), layer >= 0 ? layer : LayerMask::VMObject1);
}

// Lets a hand-placed ring be collected again once it is switched back on.
void PowerupCollectable::onEnable() { collected_ = false; }

bool PowerupCollectable::isOut() const {
    // For pool copies the pool's own record decides; collected_ counts only for the others.
    if (!ObjectPool::poolOf(&sceneObject()).empty()) return ObjectPool::isSpawned(&sceneObject());
    return !collected_ && sceneObject().activeInHierarchy();
}

void PowerupCollectable::OnCollected() {
    if (!isOut()) return;
    collected_ = true;
    // The effect is the second child, so at least two are needed.
    if (sceneObject().transform().childCount() > 1)
        if (auto* r = sceneObject().transform().getChild(1)->sceneObject().getComponent<MeshRenderer>())
            if (auto m = r->material()) m->setColor("_TintColor", RunPlayer::colorFx());
    // Read while the ring is still out, so that the number belongs to this spawn.
    const uint64_t pickup = ObjectPool::generation(&sceneObject());
    PowerupManager::OnPowerupCollected(powerup.get(), pickup);
    DespawnThis();
}

void PowerupCollectable::DespawnThis() {
    if (!ObjectPool::despawn(&sceneObject()) && ObjectPool::poolOf(&sceneObject()).empty())
        sceneObject().setActive(false);  // a hand-placed ring just goes away
}

}  // namespace cc::spaceracer

/*
 * Decides by chance whether a new block gets a ring, and takes rings off a block before it is
 * recycled. Because a ring is spawned below its spawn point, ReturnPowerups can find it by
 * searching the block's children.
 */
#include "spaceracer/PowerupSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/ObjectPool.h"
#include "spaceracer/PowerupCollectable.h"

namespace cc::spaceracer {

void PowerupSpawner::SpawnPowerups(SceneObject& block) {
    std::vector<PowerupSpawnPoint*> points = block.getComponentsInChildren<PowerupSpawnPoint>(true);
    if (points.empty()) {
        Log::warning("Attempting to spawn powerup, but no spawn points found in block " + block.name());
        return;
    }
    if (powerupTemplates.empty()) return;
    const float roll = Random::Value();
    // At 0.25 a roll of 0.1 places a ring and a roll of 0.25 does not; from 1 upwards the roll no
    // longer matters.
    if (!(roll < powerupFrequency || powerupFrequency >= 1.0f)) return;
    PowerupSpawnPoint* point = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))];
    const Ref<SceneObject>& t =
        powerupTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(powerupTemplates.size())))];
    // An empty template entry uses up the draw, and the block stays without a ring.
    if (!t) return;
    ObjectPool::spawn(PoolName, *t, point->transform().position(), point->transform().rotation(),
                      &point->sceneObject());
}

void PowerupSpawner::ReturnPowerups(SceneObject& block) {
    for (PowerupCollectable* ring : block.getComponentsInChildren<PowerupCollectable>(true))
        ObjectPool::despawn(&ring->sceneObject());  // hand-placed rings stay with their block
}

}  // namespace cc::spaceracer

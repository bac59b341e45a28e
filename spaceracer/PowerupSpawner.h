#pragma once
// Places power-up rings on new track blocks: on a block with spawn points, with the chance
// `powerupFrequency`, one ring (a uniformly drawn template) at one uniformly drawn point,
// parented to it. Rings under a block go back to their pool before the block does.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

// A marker in a block template where a ring may appear.
class PowerupSpawnPoint : public Component {};

class PowerupSpawner : public Component {
public:
    float powerupFrequency = 0.25f;
    std::vector<Ref<SceneObject>> powerupTemplates;
    std::string PoolName = "Rings";

    void SpawnPowerups(SceneObject& block);
    // Returns the rings still out under `block` to their pools.
    static void ReturnPowerups(SceneObject& block);
};

}  // namespace cc::spaceracer

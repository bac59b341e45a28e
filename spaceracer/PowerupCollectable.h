#pragma once
// The power-up ring: a pool copy placed on a track block. Touched by the player, it tints the
// pick-up effect, hands its power-up to the power-up manager and goes back to its pool (once:
// a ring that is no longer out on the track cannot be collected or returned again).
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class SpacerRacerPowerup;

class PowerupCollectable : public Component {
public:
    Ref<SpacerRacerPowerup> powerup;  // found among the children at start
    std::string PoolName = "Rings";

    void OnCollected();
    // Back to the pool, unless it is there already.
    void DespawnThis();
    // Out on the track: a live pool copy, or a ring placed by hand and not yet collected.
    bool isOut() const;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;

private:
    bool collected_ = false;  // for a ring no pool made
};

}  // namespace cc::spaceracer

#pragma once
// Keeps the one power-up that is running. Collecting another cancels the running one first.
// A pick-up is the pair (power-up, the ring's spawn): the same ring object collected again after
// the pool reused it is a new pick-up, while the same pick-up reported twice changes nothing.
// Rings go back to their pool when collected; the manager never returns them a second time.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class SpacerRacerPowerup;

class PowerupManager : public Component {
public:
    std::string PoolName = "Rings";

    static PowerupManager* instance();
    static SpacerRacerPowerup* ActivePowerup();
    // `pickup` tells pick-ups of one ring apart (its spawn generation; 0 for a hand-placed ring).
    static void OnPowerupCollected(SpacerRacerPowerup* powerup, uint64_t pickup = 0);
    static void OnPowerupCompleted(SpacerRacerPowerup* powerup);
    static void CancelAllPowerups();

    void onCreate() override;
    void onDestroy() override;

private:
    Ref<SpacerRacerPowerup> active_;
    uint64_t activePickup_ = 0;
};

}  // namespace cc::spaceracer

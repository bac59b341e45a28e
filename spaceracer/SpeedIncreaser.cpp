/*
 * Multiplies the current speed, so increases compound: 1.1 twice gives 1.21; without a player only
 * the message appears.
 */
#include "spaceracer/SpeedIncreaser.h"

#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

void SpeedIncreaser::OnSectionStarted() {
    if (RunPlayer* p = GameSpaceRacerManager::Player()) p->speed *= increaseFactor;
    GameSpaceRacerManager::ShowInfo(message, 2);
}

}  // namespace cc::spaceracer

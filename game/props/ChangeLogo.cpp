/*
 * Swaps the logos in a routine, so the wait does not hold up the frame.
 */
#include "game/props/ChangeLogo.h"

#include "platform/engine/SceneObject.h"

namespace cc::game {

void ChangeLogo::onStart() { startRoutine(swap()); }

Routine ChangeLogo::swap() {
    co_await Seconds{ShowtimePreLogo};
    if (PreLogo) PreLogo->setActive(false);
    if (PostLogo) PostLogo->setActive(true);
}

}  // namespace cc::game

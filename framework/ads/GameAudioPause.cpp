/*
 * Stores one pause flag in the current slots, shared by setter and getter; it begins as false.
 */
#include "framework/ads/GameAudioPause.h"

#include "platform/core/Slots.h"

namespace cc {

namespace {
struct AudioPauseState {
    bool paused = false;
};
}  // namespace

void GameAudioPause::set(bool paused) { Slots::current().get<AudioPauseState>().paused = paused; }
bool GameAudioPause::paused() { return Slots::current().get<AudioPauseState>().paused; }

}  // namespace cc

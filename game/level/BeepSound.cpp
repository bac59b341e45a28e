/*
 * Counts each beep request, then plays its clip; the count rises even when the object has no
 * LevelAudio.
 */
#include "game/level/BeepSound.h"

namespace cc::game {

void BeepSound::PlayCountDownBeep() {
    ++countDownBeeps;
    playOnce(CountDownBeep);
}

void BeepSound::PlayTimeOverBeep() {
    ++timeOverBeeps;
    playOnce(TimeOverBeep);
}

void BeepSound::playOnce(const LevelClip& clip) {
    if (auto* source = getComponent<LevelAudio>()) source->playOneShot(clip);
}

}  // namespace cc::game

#include "game/level/LevelAudio.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace cc::game {

void LevelAudio::play() {
    if (!clip.valid()) return;
    endsAt_ = loop ? 1e300 : Time::realtimeAsDouble() + clip.length;
    ++playCount;
    lastPlayed = clip.name;
}

void LevelAudio::stop() { endsAt_ = -1.0; }

void LevelAudio::playOneShot(const LevelClip& c) {
    if (!c.valid()) return;
    // A one-shot overlaps the current clip; the source counts as playing until both end.
    endsAt_ = std::max(endsAt_, Time::realtimeAsDouble() + c.length);
    ++playCount;
    lastPlayed = c.name;
}

bool LevelAudio::isPlaying() const { return Time::realtimeAsDouble() < endsAt_; }

}  // namespace cc::game

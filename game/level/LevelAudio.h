#pragma once
// A sound source of the level: one current clip (looped or once) plus one-shots, played through
// a real audio source on the same object (added on first use) from the clip asset of that name.
// A clip is also known by its length: the source reports playing until the clip has run its
// length of unscaled time, so waiting for "not playing" behaves alike with and without a sound
// device or asset. A missing clip asset stays silent (one log line from the asset store).
#include <string>

#include "platform/engine/Component.h"

namespace cc {
class AudioSource;
}

namespace cc::game {

struct LevelClip {
    std::string name;
    float length = 1.0f;
    bool valid() const { return !name.empty(); }
};

class LevelAudio : public Component {
public:
    LevelClip clip;
    float volume = 1.0f;
    bool loop = false;

    virtual void play();
    virtual void stop();
    virtual void playOneShot(const LevelClip& c);
    virtual bool isPlaying() const;

    // What was asked for last, for the screen.
    int playCount = 0;
    std::string lastPlayed;

    // The audio source the clips play on (created on first use).
    AudioSource* source();

private:
    double endsAt_ = -1.0;
};

}  // namespace cc::game

#pragma once
// A sound source of the level: one current clip (looped or once) plus one-shots. A clip is
// known by its asset name and length; the source reports playing until the clip has run its
// length of unscaled time, so waiting for "not playing" behaves alike with and without a
// sound device.
#include <string>

#include "platform/engine/Component.h"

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

    // A sound binding overrides these to drive a real source; the base keeps the timing.
    virtual void play();
    virtual void stop();
    virtual void playOneShot(const LevelClip& c);
    virtual bool isPlaying() const;

    // What was played, for the screen and for tests.
    int playCount = 0;
    std::string lastPlayed;

private:
    double endsAt_ = -1.0;
};

}  // namespace cc::game

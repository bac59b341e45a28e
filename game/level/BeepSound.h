#pragma once
// The countdown and time-over beeps, each played once on the source of this object.
#include "game/level/LevelAudio.h"
#include "platform/engine/Component.h"

namespace cc::game {

class BeepSound : public Component {
public:
    LevelClip CountDownBeep{"countdownbeep", 0.2f};
    LevelClip TimeOverBeep{"timeoverbeep", 0.2f};

    void PlayCountDownBeep();
    void PlayTimeOverBeep();

    int countDownBeeps = 0;
    int timeOverBeeps = 0;

private:
    void playOnce(const LevelClip& clip);
};

}  // namespace cc::game

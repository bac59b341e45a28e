#pragma once
// The bot's hand on the maker's own interstitials (--autopilot): once the house interstitial
// has finished opening and has been on screen for a moment, it taps the close button as a
// player would, so bot-played chains of levels never stall on an ad. The offline interstitial
// ends by its own countdown.
#include "platform/engine/Component.h"

namespace cc {

class InterstitialAutoClose : public Component {
public:
    static constexpr float kLookSeconds = 1.0f;  // real time on screen before the tap

    // Puts the bot on the "VelmoraVideoAds" object (once).
    static void enable();

    void onUpdate() override;

private:
    float shownSince_ = -1;
    int tapFrames_ = 0;  // >0 while a tap is held down
    bool offlineOnScreen_ = false;
};

}  // namespace cc

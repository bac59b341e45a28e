#pragma once
// The demo bot of the menus (--autopilot): after a short look at the screen it presses play in
// the garage, and in the level selection the first open level still without stars (level 1
// when every open level has stars).
#include "platform/engine/Component.h"

namespace cc::game {

class MenuAutopilot : public Component {
public:
    float waitSeconds = 1.0f;

    // Whether the menus are driven by the bot in this run.
    static bool enabled();
    static void setEnabled(bool on);

    void onUpdate() override;

    // The level the bot plays: the first open one without stars, else level 1.
    static int levelToPlay(int levelCount);

private:
    float waited_ = 0.0f;
    bool done_ = false;
    int target_ = 0;
};

}  // namespace cc::game

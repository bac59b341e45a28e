#pragma once
// The start-up bot (--autopilot): in the first scene it waits for the pre-ad picture and taps
// its close button as a player would, through the touch screen. A start-up that shows nothing
// goes on by itself; the age gate is played by AgeGateAutopilot, and a start-up that still waits
// on it after a while is reported loudly.
#include "platform/engine/Component.h"

namespace cc::content {

class StartupAutopilot : public Component {
public:
    float lookSeconds = 1.0f;      // how long the picture is looked at before the tap
    float giveUpSeconds = 60.0f;   // real seconds after which a start-up that never shows is reported

    void onUpdate() override;

private:
    float looked_ = 0.0f;
    bool tapped_ = false;
    bool lifted_ = false;
    Vector2 finger_{0};
    bool reported_ = false;
};

// Adds the bot to every load of the first scene.
void installStartupAutopilot();

}  // namespace cc::content

#pragma once
// Leaves the space-racer mode the framework's way: time scale back to 1, a video ad asked of
// "VelmoraVideoAds" when it exists, then the scene the player came from ("vmgp_originalLevel",
// or the main menu at index 1). It stands where the framework's scene controller will be used.
#include "platform/engine/Component.h"

namespace cc::spaceracer {

class RunExit : public Component {
public:
    bool setTimeScale = true;

    RunExit();
    void exit();
    void VelmoraVideoAdFinished(bool result);

private:
    bool leaving_ = false;
};

}  // namespace cc::spaceracer

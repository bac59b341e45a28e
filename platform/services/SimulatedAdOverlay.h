#pragma once
// The simulated network's test advert in the window: a full-screen panel in front of everything
// with the ad-unit id and a close button in the top right corner. Closing it ends the ad at once;
// otherwise it ends after its shown duration. Lives on the persistent object
// "SimulatedAdOverlay", made when the first simulated ad is shown.
#include "platform/engine/Component.h"

namespace cc {

class SimulatedAdOverlay : public Component {
public:
    static constexpr int kDepth = -2000000000;
    static constexpr float kCloseButtonSize = 60;
    static void ensure();
    void onGui() override;
};

}  // namespace cc

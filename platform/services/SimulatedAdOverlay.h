#pragma once
// The simulated network's test advert in the window: a full-screen panel in front of everything
// with the ad-unit id and a close button in the top right corner. Closing it ends the ad at once;
// otherwise it ends after its shown duration. Banners on screen draw as labelled strips of their
// size at their edge, behind everything the app draws in front of its banners. Lives on the
// persistent object "SimulatedAdOverlay", made when the first simulated ad or banner is.
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace cc {

class SimulatedAdNetwork;

class SimulatedAdOverlay : public Component {
public:
    static constexpr int kDepth = -2000000000;
    static constexpr int kBannerDepth = -99999000;
    static constexpr float kCloseButtonSize = 60;
    static void ensure();
    void onGui() override;

private:
    void drawBanners(SimulatedAdNetwork& net);
    std::unordered_map<std::string, int> fittedSizes_;  // label text -> font size that fits its strip
};

}  // namespace cc

#pragma once
// Builds the persistent "VelmoraVideoAds" object the app needs once at start-up: the AdPlayer,
// the AdxCodeChanger and the two own interstitials on child objects.
#include <functional>

namespace cc {

class AdPlayer;

struct VelmoraVideoAdsSetup {
    bool adxCodeChanger = true;
    // The app's editor settings of the player (ids, allowed networks, fallback order).
    std::function<void(AdPlayer&)> configure;
};

// The AdPlayer of the existing object, or of a new one.
AdPlayer* createVelmoraVideoAds(const VelmoraVideoAdsSetup& setup = {});

class velmoraNoConnection;
// The offline interstitial's canvas (a card with a picture and the countdown ring), hidden,
// as a child of the interstitial's object and set as its canvas and timer.
void buildOfflineCanvas(velmoraNoConnection& offline);

}  // namespace cc

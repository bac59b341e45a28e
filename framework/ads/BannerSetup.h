#pragma once
// Builds the persistent "VelmoraAdsManager" object the app needs once at start-up: the banner
// manager and its providers on child objects named as the manager looks them up.
#include <functional>

namespace cc {

class VelmoraAdsManager;

struct BannerSetup {
    // The app's editor settings of the manager (priority codes, suppressed scenes, flags).
    std::function<void(VelmoraAdsManager&)> configure;
};

// The manager of the existing object, or of a new one.
VelmoraAdsManager* createVelmoraAdsManager(const BannerSetup& setup = {});

}  // namespace cc

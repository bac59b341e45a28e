#pragma once
// The house interstitial on a child of "VelmoraVideoAds". Here is what the orchestrator
// relies on: it is ready when `isReady` names a loaded ad; showing takes that name into
// `myRedirectFilename`; closing reports back through AdPlayer::VelmoraInterstitial(). Fetching
// pictures from the ad server and drawing them is not built yet, so it never becomes ready by
// itself.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class AdPlayer;

class velmoraInterstitial : public Component {
public:
    bool interstitialActive = false;
    std::string isReady;
    std::string myRedirectFilename;
    bool readyToShow = false;
    bool started = false;
    bool debugMessages = false;

    // First phase of the orchestrator's show: only with a ready ad.
    void showVmInterstitial();
    // The user closed the ad on screen: back to the orchestrator.
    void closeInterstitial();

    void onAppPause(bool paused) override;

private:
    AdPlayer* player() const;
};

}  // namespace cc

#pragma once
// The offline interstitial on a child of "VelmoraVideoAds": a countdown of `timerSeconds` of
// game time that starts over after every pause of the app and ends at once when the device
// reports a connection; then it reports back through AdPlayer::VelmoraNoConnection(). The
// canvas and its countdown ring are shown when set (`adCanvas`); drawing the ring is not built.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class AdPlayer;

class velmoraNoConnection : public Component {
public:
    float timerSeconds = 15;
    Ref<SceneObject> adCanvas;
    Ref<SceneObject> timer;
    bool debugMessages = false;
    bool started = false;
    bool pauseCounting = false;
    bool premiumApp = false;

    void showNoConnectionInterstitial();

    void onStart() override;
    void onAppPause(bool paused) override;

private:
    Routine countdown();
    AdPlayer* player() const;
};

}  // namespace cc

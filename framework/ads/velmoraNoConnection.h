#pragma once
// The offline interstitial on a child of "VelmoraVideoAds": a countdown of `timerSeconds` of
// game time that starts over after every pause of the app and ends at once when the device
// reports a connection; then it reports back through AdPlayer::VelmoraNoConnection(). While it
// runs its canvas (`adCanvas`) is shown; the countdown ring (`timer`, a velmoraTimer) fills
// over the same seconds. When nothing can be shown (premium edition, a paused game) it still
// reports back at once, so the request that asked for it is answered.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class AdPlayer;
class GlobalVariables;

class velmoraNoConnection : public Component {
public:
    float timerSeconds = 15;
    Ref<SceneObject> adCanvas;
    Ref<SceneObject> timer;
    bool debugMessages = false;
    bool started = false;
    bool pauseCounting = false;
    bool premiumApp = false;
    Ref<GlobalVariables> premiumCheck;

    void showNoConnectionInterstitial();

    void onStart() override;
    void onAppPause(bool paused) override;

private:
    Routine countdown();
    AdPlayer* player() const;
    bool pauseSeen_ = false;
};

}  // namespace cc

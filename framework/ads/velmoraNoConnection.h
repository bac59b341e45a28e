#pragma once
// The offline interstitial on a child of "VelmoraVideoAds": a countdown of `timerSeconds` of
// game time that starts over after every pause of the app and ends at once when the device
// reports a connection; then it reports back through AdPlayer::VelmoraNoConnection(). While it
// runs its canvas (`adCanvas`) is shown; the countdown ring (`timer`, a velmoraTimer) fills
// over the same seconds. Nothing is shown in a premium edition or while the game is paused
// (time scale below 1): the ad player asks showsNothing() first and answers such a request at
// once with "no ad seen".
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
    // Premium edition (read from the global object now) or a paused game.
    bool showsNothing();

    void onStart() override;
    void onAppPause(bool paused) override;

private:
    Routine countdown();
    AdPlayer* player() const;
    bool pauseSeen_ = false;
};

}  // namespace cc

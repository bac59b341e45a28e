/*
 * Closes the house interstitial with a simulated tap spread over two updates: one queues the
 * touch's start, the next its end. The timer behind it starts only when the ad is ready and its
 * opening animation is done, and losing the ad clears both timer and tap.
 */
#include "framework/ads/InterstitialAutoClose.h"

#include "framework/ads/AdPlayer.h"
#include "framework/ads/velmoraInterstitial.h"
#include "framework/ads/velmoraNoConnection.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {
constexpr int kBotFinger = 7;
}

void InterstitialAutoClose::enable() {
    SceneObject* ads = SceneObject::findIncludingInactive(kVideoAdsObjectName);
    // Calling this again adds no second bot, and without the ads object it does nothing.
    if (ads && !ads->getComponent<InterstitialAutoClose>()) ads->addComponent<InterstitialAutoClose>();
}

void InterstitialAutoClose::onUpdate() {
    // The offline interstitial ends by its countdown; the bot only says that it watched one.
    if (auto* offline = sceneObject().getComponentInChildren<velmoraNoConnection>(true)) {
        bool on = offline->adCanvas && offline->adCanvas->activeInHierarchy();
        // Logs only on the change from hidden to shown, not on each frame of the countdown.
        if (on && !offlineOnScreen_)
            Log::info("autopilot: the offline interstitial is on screen for " +
                      std::to_string(static_cast<int>(offline->timerSeconds)) + " s");
        offlineOnScreen_ = on;
    }
    auto* house = sceneObject().getComponentInChildren<velmoraInterstitial>(true);
    if (!house || !house->readyToShow) {
        shownSince_ = -1;
        tapFrames_ = 0;
        return;
    }
    if (!house->animationDone()) return;
    const float now = Time::realtimeSinceStartup();
    if (shownSince_ < 0) shownSince_ = now;
    Rect r = house->closeButtonRect();
    // On a screen 1920 high, a button centred 100 below the top is touched at y 1820.
    Vector2 screen(r.center().x, static_cast<float>(Screen::height()) - r.center().y);  // input is y up
    if (tapFrames_ > 0) {
        Input::queueTouch(kBotFinger, TouchPhase::Ended, screen);
        tapFrames_ = 0;
        shownSince_ = now;  // a tap that missed is tried again after another look
        return;
    }
    if (now - shownSince_ < kLookSeconds) return;
    Log::info("autopilot: closing the house interstitial");
    Input::queueTouch(kBotFinger, TouchPhase::Began, screen);
    tapFrames_ = 1;
}

}  // namespace cc

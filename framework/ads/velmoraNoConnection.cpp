#include "framework/ads/velmoraNoConnection.h"

#include "framework/ads/AdPlayer.h"
#include "framework/ads/velmoraTimer.h"
#include "framework/core/GlobalVariables.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc {

AdPlayer* velmoraNoConnection::player() const {
    Transform* parent = transform().parent();
    return parent ? parent->sceneObject().getComponent<AdPlayer>() : nullptr;
}

void velmoraNoConnection::onStart() {
    premiumCheck = GlobalVariables::find();
    for (velmoraNoConnection* other : SceneObject::findObjectsOfType<velmoraNoConnection>(true))
        if (other != this && other->isAlive()) {
            destroy(&sceneObject());
            return;
        }
}

// A pause is remembered until the countdown has seen it: on a phone no frame runs in the
// background, so the countdown may only ever see the app running again.
void velmoraNoConnection::onAppPause(bool paused) {
    pauseCounting = paused;
    if (paused) pauseSeen_ = true;
}

void velmoraNoConnection::showNoConnectionInterstitial() {
    if (started) return;
    startRoutine(countdown());
}

bool velmoraNoConnection::showsNothing() {
    if (!premiumCheck) premiumCheck = GlobalVariables::find();
    if (premiumCheck) premiumApp = premiumCheck->premiumApp;
    return premiumApp || Time::timeScale() < 1.0f;
}

Routine velmoraNoConnection::countdown() {
    if (showsNothing()) {
        // The ad player does not start it then; a direct call shows nothing and reports nothing.
        if (debugMessages) Log::info("VAD offline interstitial skipped (premium or paused game)");
        co_return;
    }
    started = true;
    if (timer)
        if (auto* ring = timer->getComponent<velmoraTimer>()) ring->time = timerSeconds;
    if (adCanvas) adCanvas->setActive(true);
    if (debugMessages) Log::info("VAD offline interstitial on screen for " + std::to_string(timerSeconds) + " s");
    float endTime = Time::time() + timerSeconds;
    pauseSeen_ = false;
    while (Time::time() < endTime) {
        co_await NextFrame{};
        if (pauseCounting || pauseSeen_) {
            endTime = Time::time() + timerSeconds;
            pauseSeen_ = false;
        }
        else if (App::internetReachability() != NetworkReachability::NotReachable) endTime = 0;
    }
    if (adCanvas) adCanvas->setActive(false);
    started = false;
    if (AdPlayer* p = player()) p->VelmoraNoConnection();
}

}  // namespace cc

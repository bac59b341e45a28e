#include "framework/ads/velmoraNoConnection.h"

#include "framework/ads/AdPlayer.h"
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
    for (velmoraNoConnection* other : SceneObject::findObjectsOfType<velmoraNoConnection>(true))
        if (other != this && other->isAlive()) {
            destroy(&sceneObject());
            return;
        }
}

void velmoraNoConnection::onAppPause(bool paused) { pauseCounting = paused; }

void velmoraNoConnection::showNoConnectionInterstitial() {
    if (started) return;
    startRoutine(countdown());
}

Routine velmoraNoConnection::countdown() {
    if (GlobalVariables* g = GlobalVariables::find()) premiumApp = g->premiumApp;
    if (premiumApp || Time::timeScale() < 1.0f) {
        // Nothing is shown, but the request that asked for it must still end.
        if (debugMessages) Log::info("VAD offline interstitial skipped (premium or paused game)");
        if (AdPlayer* p = player()) p->VelmoraNoConnection();
        co_return;
    }
    started = true;
    if (adCanvas) adCanvas->setActive(true);
    float endTime = Time::time() + timerSeconds;
    while (Time::time() < endTime) {
        co_await NextFrame{};
        if (pauseCounting) endTime = Time::time() + timerSeconds;
        else if (App::internetReachability() != NetworkReachability::NotReachable) endTime = 0;
    }
    if (adCanvas) adCanvas->setActive(false);
    started = false;
    if (AdPlayer* p = player()) p->VelmoraNoConnection();
}

}  // namespace cc

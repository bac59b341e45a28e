#include "framework/ads/velmoraInterstitial.h"

#include "framework/ads/AdPlayer.h"
#include "platform/engine/SceneObject.h"

namespace cc {

AdPlayer* velmoraInterstitial::player() const {
    Transform* parent = transform().parent();
    return parent ? parent->sceneObject().getComponent<AdPlayer>() : nullptr;
}

void velmoraInterstitial::showVmInterstitial() {
    if (isReady.empty()) return;
    readyToShow = true;
    myRedirectFilename = isReady;
    isReady.clear();
}

void velmoraInterstitial::closeInterstitial() {
    if (!readyToShow) return;
    readyToShow = false;
    if (AdPlayer* p = player()) p->VelmoraInterstitial();
}

// Coming back to the app (after a click-through) closes the ad on screen.
void velmoraInterstitial::onAppPause(bool paused) {
    if (!paused) closeInterstitial();
}

}  // namespace cc

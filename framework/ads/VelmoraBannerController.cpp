#include "framework/ads/VelmoraBannerController.h"

#include "framework/ads/BannerProvider.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"

namespace cc {

VelmoraAdsManager* VelmoraBannerController::manager() {
    SceneObject* o = SceneObject::find(kAdsManagerObjectName);
    return o ? o->getComponent<VelmoraAdsManager>() : nullptr;
}

void VelmoraBannerController::onCreate() {
    // A missing global object is neither a family app nor a premium edition.
    if (GlobalVariables* g = GlobalVariables::find(); g && g->familyApp && DeactivateOnFamilyApp)
        adPlacement = myPlacement::NoBanner;
    Scenes::addActiveSceneChangedListener(
        [this](const SceneInfo&, const SceneInfo& to) {
            if (to.handle == sceneObject().sceneHandle() && appliedFor_ != to.handle) {
                appliedFor_ = to.handle;
                apply();
            }
        },
        this);
}

// A scene built in place is already active when its controller starts.
void VelmoraBannerController::onStart() {
    if (GlobalVariables* g = GlobalVariables::find(); g && g->familyApp && DeactivateOnFamilyApp)
        adPlacement = myPlacement::NoBanner;
    int active = Scenes::activeScene().handle;
    if (active == sceneObject().sceneHandle() && appliedFor_ != active) {
        appliedFor_ = active;
        apply();
    }
}

void VelmoraBannerController::SetPlacement(const std::string& text) {
    if (text == bannerposition::kTop) adPlacement = myPlacement::Top;
    else if (text == bannerposition::kBottom) adPlacement = myPlacement::Bottom;
    else if (text == bannerposition::kNoBanner) adPlacement = myPlacement::NoBanner;
    else return;
    apply();
}

void VelmoraBannerController::apply() {
    VelmoraAdsManager* m = manager();
    if (!m) return;
    BannerProvider* edgeProviders[] = {m->windows(), m->adx(), m->admob(), m->offlineBanner()};
    if (adPlacement == myPlacement::NoBanner) {
        m->dontShowBannerNow = true;
        for (BannerProvider* p : edgeProviders)
            if (p) p->SetPosition(bannerposition::kNoBanner);
        m->showHouseAdBanner = false;
        m->checkBanner();
        m->levelNoAds = false;  // the next frame removes every banner
        return;
    }
    const char* position = adPlacement == myPlacement::Top ? bannerposition::kTop : bannerposition::kBottom;
    for (BannerProvider* p : edgeProviders)
        if (p) p->SetPosition(position);
    if (BannerProvider* house = m->houseBanner()) house->SetPosition(position);
    m->dontShowBannerNow = false;
    m->showHouseAdBanner = false;
    m->checkBanner();
}

}  // namespace cc

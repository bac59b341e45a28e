#include "framework/ads/VelmoraBannerController.h"

#include "framework/ads/BannerPlacement.h"
#include "framework/ads/BannerProvider.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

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
            if (to.handle == sceneObject().sceneHandle()) applyForActivation();
        },
        this);
}

// A scene built in place is already active when its controller starts.
void VelmoraBannerController::onStart() {
    if (GlobalVariables* g = GlobalVariables::find(); g && g->familyApp && DeactivateOnFamilyApp)
        adPlacement = myPlacement::NoBanner;
    if (Scenes::activeScene().handle == sceneObject().sceneHandle()) applyForActivation();
}

void VelmoraBannerController::applyForActivation() {
    int active = Scenes::activeScene().handle;
    if (appliedFor_ == active) return;
    appliedFor_ = active;
    apply(effectivePlacement());
}

void VelmoraBannerController::onUpdate() {
    if (!keepClearOfControls || appliedFor_ != sceneObject().sceneHandle()) return;
    float now = Time::realtimeSinceStartup();
    if (now < nextCheck_) return;
    nextCheck_ = now + kRecheckSeconds;
    myPlacement want = effectivePlacement();
    if (want != applied_) apply(want);
}

VelmoraBannerController::myPlacement VelmoraBannerController::effectivePlacement() const {
    if (adPlacement == myPlacement::NoBanner || !keepClearOfControls) return adPlacement;
    bool top = adPlacement == myPlacement::Top;
    if (bannerEdgeIsClear(top)) return adPlacement;
    if (bannerEdgeIsClear(!top)) return top ? myPlacement::Bottom : myPlacement::Top;
    return myPlacement::NoBanner;
}

void VelmoraBannerController::SetPlacement(const std::string& text) {
    if (text == bannerposition::kTop) adPlacement = myPlacement::Top;
    else if (text == bannerposition::kBottom) adPlacement = myPlacement::Bottom;
    else if (text == bannerposition::kNoBanner) adPlacement = myPlacement::NoBanner;
    else return;
    appliedFor_ = Scenes::activeScene().handle;
    apply(effectivePlacement());
}

void VelmoraBannerController::apply(myPlacement placement) {
    applied_ = placement;
    VelmoraAdsManager* m = manager();
    if (!m) return;
    BannerProvider* edgeProviders[] = {m->windows(), m->adx(), m->admob(), m->offlineBanner()};
    if (placement == myPlacement::NoBanner) {
        m->dontShowBannerNow = true;
        for (BannerProvider* p : edgeProviders)
            if (p) p->SetPosition(bannerposition::kNoBanner);
        m->showHouseAdBanner = false;
        m->checkBanner();
        m->levelNoAds = false;  // the next frame removes every banner
        return;
    }
    const char* position = placement == myPlacement::Top ? bannerposition::kTop : bannerposition::kBottom;
    for (BannerProvider* p : edgeProviders)
        if (p) p->SetPosition(position);
    if (BannerProvider* house = m->houseBanner()) house->SetPosition(position);
    m->dontShowBannerNow = false;
    m->showHouseAdBanner = false;
    m->checkBanner();
}

}  // namespace cc

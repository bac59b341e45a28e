/*
 * Turns the scene's wanted edge into one edge per provider and hands the result to the banner
 * manager. Activation of the scene, the timed check in onUpdate() and SetPlacement() all end in
 * apply(), which keeps what it applied in applied_ for the next comparison. Edges are matched to
 * providers by index alone, so the order and number of VelmoraAdsManager::providers() must agree
 * with kProviders.
 */
#include "framework/ads/VelmoraBannerController.h"

#include "framework/ads/BannerProvider.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

namespace cc {

// Looked up by name on each call and not kept, so callers must accept null when the object or its
// component does not exist.
VelmoraAdsManager* VelmoraBannerController::manager() {
    SceneObject* o = SceneObject::find(kAdsManagerObjectName);
    return o ? o->getComponent<VelmoraAdsManager>() : nullptr;
}

void VelmoraBannerController::onCreate() {
    // A missing global object is neither a family app nor a premium edition.
    if (GlobalVariables* g = GlobalVariables::find(); g && g->familyApp && DeactivateOnFamilyApp)
        adPlacement = myPlacement::NoBanner;
    // The listener hears of each scene change, so the handle test picks out the activation of this
    // component's own scene.
    Scenes::addActiveSceneChangedListener(
        [this](const SceneInfo&, const SceneInfo& to) {
            if (to.handle == sceneObject().sceneHandle()) applyForActivation();
        },
        this);
}

// A scene built in place is already active when its controller starts.
void VelmoraBannerController::onStart() {
    // Checked a second time because DeactivateOnFamilyApp or the global object may have been set
    // up after onCreate().
    if (GlobalVariables* g = GlobalVariables::find(); g && g->familyApp && DeactivateOnFamilyApp)
        adPlacement = myPlacement::NoBanner;
    if (Scenes::activeScene().handle == sceneObject().sceneHandle()) applyForActivation();
}

// The listener and onStart() can both report the same activation. The first one records the handle
// and the second finds it equal and leaves, so the manager is told once.
void VelmoraBannerController::applyForActivation() {
    int active = Scenes::activeScene().handle;
    if (appliedFor_ == active) return;
    appliedFor_ = active;
    applyNow();
}

void VelmoraBannerController::applyNow() { apply(edgesFor()); }

void VelmoraBannerController::onUpdate() {
    // Does nothing until this scene's activation has been applied, so a scene that is loaded but
    // not yet active does not move the banner.
    if (!keepClearOfControls || appliedFor_ != sceneObject().sceneHandle()) return;
    float now = Time::realtimeSinceStartup();
    if (now < nextCheck_) return;
    // Counted from now and not from the missed time: after a stall of 2 seconds one check follows,
    // not eight. Real time keeps the check running while game time stands still.
    nextCheck_ = now + kRecheckSeconds;
    Edges want = edgesFor();
    if (want != applied_) {
        apply(want);
        return;
    }
    // Same edges: the strips beside the banners still follow the screen.
    if (VelmoraAdsManager* m = manager()) {
        std::vector<Rect> elements = screenElementRects();
        for (BannerProvider* p : m->providers())
            if (p) p->keepClear = elements;
    }
}

// Without a manager or with keepClearOfControls off, all entries get the wanted edge untested.
// Otherwise entries may differ: with the bottom wanted, a wide banner can get the top while a
// narrow one keeps the bottom.
VelmoraBannerController::Edges VelmoraBannerController::edgesFor() const {
    const BannerEdge wanted = adPlacement == myPlacement::Top      ? BannerEdge::Top
                              : adPlacement == myPlacement::Bottom ? BannerEdge::Bottom
                                                                   : BannerEdge::None;
    Edges edges;
    edges.fill(wanted);
    VelmoraAdsManager* m = manager();
    if (!m || !keepClearOfControls) return edges;
    auto providers = m->providers();
    for (size_t i = 0; i < kProviders; ++i)
        if (providers[i]) edges[i] = edgeWithRoom(*providers[i], wanted);
    return edges;
}

void VelmoraBannerController::SetPlacement(const std::string& text) {
    if (text == bannerposition::kTop) adPlacement = myPlacement::Top;
    else if (text == bannerposition::kBottom) adPlacement = myPlacement::Bottom;
    else if (text == bannerposition::kNoBanner) adPlacement = myPlacement::NoBanner;
    else return;
    // Recording the activation here keeps a later onStart() from applying it again. applyNow() is
    // called directly because a changed placement must take effect within an activation already
    // applied.
    appliedFor_ = Scenes::activeScene().handle;
    applyNow();
}

void VelmoraBannerController::apply(const Edges& edges) {
    // The former edges are saved before they are overwritten, since room is gained only by
    // comparison: None to Bottom counts, Top to Bottom does not.
    const Edges before = applied_;
    applied_ = edges;
    VelmoraAdsManager* m = manager();
    if (!m) return;
    auto providers = m->providers();
    bool anyRoom = false, roomGained = false;
    const std::vector<Rect> elements = keepClearOfControls ? screenElementRects() : std::vector<Rect>{};
    for (size_t i = 0; i < kProviders; ++i) {
        if (!providers[i]) continue;
        providers[i]->keepClear = elements;
        providers[i]->hasRoom = edges[i] != BannerEdge::None;
        anyRoom = anyRoom || providers[i]->hasRoom;
        roomGained = roomGained || (providers[i]->hasRoom && before[i] == BannerEdge::None);
    }
    BannerProvider* house = m->houseBanner();
    if (!anyRoom) {
        // Set ahead of checkBanner(), so the flag already holds when the manager looks at its
        // banner.
        m->dontShowBannerNow = true;
        for (BannerProvider* p : providers)
            if (p && p != house) p->SetPosition(bannerposition::kNoBanner);  // the house banner is not told
        m->showHouseAdBanner = false;
        m->checkBanner();
        m->levelNoAds = false;  // the next frame removes every banner
        return;
    }
    // hasRoom is already set for all providers when the positions go out. A house banner without
    // room keeps its last edge and is held back by hasRoom alone.
    for (size_t i = 0; i < kProviders; ++i) {
        BannerProvider* p = providers[i];
        if (!p) continue;
        if (edges[i] == BannerEdge::Top) p->SetPosition(bannerposition::kTop);
        else if (edges[i] == BannerEdge::Bottom) p->SetPosition(bannerposition::kBottom);
        else if (p != house) p->SetPosition(bannerposition::kNoBanner);
    }
    m->dontShowBannerNow = false;
    m->showHouseAdBanner = false;
    m->checkBanner();
    // Comes last, when positions and flags are in place, because it may start a waiting walk at
    // once. Without the test each change of edge would cut the manager's wait after failures
    // short.
    if (roomGained) m->roomGained();
}

}  // namespace cc

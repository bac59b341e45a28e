/*
 * Runs the life of a banner view for the AdMob and Adx adapters, which supply ids, requests and
 * marker text through virtual methods. createBanner makes a view, subscribes to it and starts a
 * load; the outcome comes back through handle, which sets error, adLoaded and adOK. CheckAd
 * reports those flags and also does the rebuilding that a rotation or scene load calls for.
 * bannerView may be null at nearly any point, since a failed load drops it, and the next ShowAd or
 * RefreshAd then makes a new one.
 */
#include "framework/ads/BannerNetworkAdapter.h"

#include <algorithm>

#include "framework/ads/AdRequestTargeting.h"
#include "framework/ads/BannerDrawing.h"
#include "framework/ads/BannerPlacement.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/GlobalVariables.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
const Logger kLog("VAM - ");
constexpr int kMarkerDepth = -99999999;
}  // namespace

std::string currentOrientationName() { return Screen::width() > Screen::height() ? "Landscape" : "Portrait"; }

// A copy (instantiate) never shares the original's banner view.
BannerNetworkAdapter::BannerNetworkAdapter(const BannerNetworkAdapter& other)
    : BannerProvider(other), placement(other.placement), bannerFormat(other.bannerFormat) {}

void BannerNetworkAdapter::log(const std::string& line) const {
    if (logs()) kLog.info(std::string(systemName()) + " banner: " + line);
}

bool BannerNetworkAdapter::pluginPlatform() {
    RuntimePlatform p = App::platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// A manager on the parent object wins over the one found by name; the result is null when neither
// exists, so callers must test it.
VelmoraAdsManager* BannerNetworkAdapter::manager() const {
    if (Transform* parent = transform().parent())
        if (auto* m = parent->sceneObject().getComponent<VelmoraAdsManager>()) return m;
    SceneObject* o = SceneObject::find(kAdsManagerObjectName);
    return o ? o->getComponent<VelmoraAdsManager>() : nullptr;
}

void BannerNetworkAdapter::onEnable() {
    // The listener only sets a flag. The rebuild waits for the next CheckAd, and createBanner
    // clears the flag because a new view already belongs to the new scene.
    Scenes::addSceneLoadedListener([this](const SceneInfo&) { levelWasLoaded = true; }, this);
}

// adLoaded is part of the test because a new view may count as visible before it has an ad to
// show.
bool BannerNetworkAdapter::bannerOnScreen() const { return bannerView && adLoaded && bannerView->isVisible(); }

std::optional<Rect> BannerNetworkAdapter::bannerOnScreenRect() const {
    if (!bannerOnScreen()) return std::nullopt;
    return bannerView->screenRect();
}

// Answers for either edge, whether or not a banner is loaded or placed there, so space can be
// planned ahead of a move.
std::optional<Rect> BannerNetworkAdapter::footprintAt(bool top) const {
    Rect r = bannerScreenRect(bannerFormat, top ? AdPosition::Top : AdPosition::Bottom);
    if (std::optional<Rect> own = ownStripAt(top)) r = boundsOf(r, *own);
    return r;
}

void BannerNetworkAdapter::dropView() {
    if (!bannerView) return;
    bannerView->hide();
    bannerView->destroy();
    // Once the pointer is empty, handle rejects events still arriving from the old view, because
    // they no longer match bannerView.
    bannerView.reset();
}

void BannerNetworkAdapter::createBanner() {
    _bannerCreated = true;
    // The flags describe the view about to be replaced, so they are reset first; adOK can only
    // become true again once the new view has loaded.
    adLoaded = false;
    adOK = false;
    if (!pluginPlatform()) {
        // With error set, CheckAd reports an error until ShowAd, RefreshAd, RemoveAd or a change
        // of edge clears it.
        error = true;
        log("no banner plug-in on this platform");
        return;
    }
    dropView();
    std::string id = chooseAdUnitId();
    bannerView = MobileAds::createBanner(id, bannerFormat, placement);
    // The handler holds the view weakly, so the subscription does not keep its own view alive.
    // While an event is handled, the locked pointer does keep it alive, which lets the failure
    // branch drop the view from inside its own event.
    std::weak_ptr<BannerView> weak = bannerView;
    bannerView->subscribe(this, [this, weak](const AdEvent& e) {
        if (auto v = weak.lock()) handle(v, e);
    });
    // This is the orientation the view was made for; CheckAd compares the screen with it to notice
    // a rotation.
    myOrientation = currentOrientationName();
    bannerView->loadAd(buildRequest());
    levelWasLoaded = false;
    log("banner view made for " + id + " at the " + adPositionName(placement) + " edge");
}

void BannerNetworkAdapter::rebuild() {
    // Without a view there is nothing to replace; a changed placement is picked up by the next
    // createBanner.
    if (!bannerView || !pluginPlatform()) return;
    createBanner();
}

void BannerNetworkAdapter::handle(const std::shared_ptr<BannerView>& view, const AdEvent& e) {
    if (view != bannerView) return;  // a replaced view: nothing of it counts any more
    switch (e.kind) {
        case AdEventKind::Loaded:
            error = false;
            adLoaded = true;
            adOK = bannerView->isVisible();
            log("loaded");
            if (VelmoraAdsManager* m = manager()) m->ShouldIBeActive(systemName());
            // The manager may have had this banner hidden during the call above, so adOK is read
            // again from the view.
            adOK = bannerOnScreen();
            break;
        case AdEventKind::FailedToLoad:
            error = true;
            adLoaded = false;
            adOK = false;
            log("failed to load: " + e.message);
            dropView();
            // error stays set after the view is gone, so CheckAd keeps reporting the failure until
            // another call clears it.
            _bannerCreated = false;
            break;
        case AdEventKind::Opening:
            error = false;
            adOK = bannerOnScreen();
            break;
        default: log(adEventName(e.kind)); break;
    }
}

// Without a view this starts one and leaves adOK to the Loaded event. With a view it reloads in
// place, or rebuilds if the orientation differs from the one at the last ShowAd or RemoveAd.
void BannerNetworkAdapter::ShowAd() {
    std::string orientation = currentOrientationName();
    error = false;
    if (!bannerView || !pluginPlatform()) {
        adOK = false;
        createBanner();
    } else {
        if (orientation != previousOrientation) {
            createBanner();
        } else {
            // The banner keeps showing its last ad until the fresh one replaces it.
            bannerView->loadAd(buildRequest());
            myOrientation = orientation;
        }
        // The load above can end in handle dropping the view, so the pointer is tested again.
        if (bannerView) bannerView->show();
        adOK = bannerOnScreen();
    }
    previousOrientation = orientation;
}

void BannerNetworkAdapter::RemoveAd() {
    error = false;
    // The view and its loaded ad are kept, so a later ShowAd can show them at once.
    if (bannerView) bannerView->hide();
    adOK = false;
    previousOrientation = currentOrientationName();
    // An empty value turns off the rotation test in CheckAd, so turning the device does not
    // rebuild a removed banner.
    myOrientation.clear();
}

void BannerNetworkAdapter::RefreshAd() {
    error = false;
    if (!bannerView) {
        adOK = false;
        createBanner();
        return;
    }
    // Adx asks for a fresh ad here; AdMob only shows the existing view again.
    if (refreshLoadsFirst()) bannerView->loadAd(buildRequest());
    bannerView->show();
    adOK = bannerOnScreen();
}

std::string BannerNetworkAdapter::CheckAd() {
    // Returning this early leaves levelWasLoaded untouched, so a scene load noted meanwhile is
    // still handled once the error is cleared.
    if (error) return bannerstatus::kError;
    std::string orientation = currentOrientationName();
    bool rotated = !myOrientation.empty() && orientation != myOrientation;
    if (bannerView && pluginPlatform() && (rotated || levelWasLoaded)) {
        log(rotated ? "rotated: rebuilding the banner" : "a scene loaded: rebuilding the banner");
        // A view made in "Portrait" and checked in "Landscape" is replaced here; adLoaded is then
        // false, and the result is kNotOK until the new ad has loaded.
        createBanner();
    }
    // An empty value must stay empty, otherwise the rotation test that RemoveAd turned off would
    // come back.
    if (!myOrientation.empty()) myOrientation = orientation;
    levelWasLoaded = false;
    adOK = bannerOnScreen();
    return adOK ? bannerstatus::kOK : bannerstatus::kNotOK;
}

void BannerNetworkAdapter::SetPosition(const std::string& position) {
    if (position == bannerposition::kNoBanner) {
        // Only hides: placement keeps its edge, and ShowAd can bring the same view back.
        if (bannerView) bannerView->hide();
        adOK = bannerOnScreen();
        return;
    }
    AdPosition wanted;
    if (position == bannerposition::kTop) wanted = AdPosition::Top;
    else if (position == bannerposition::kBottom) wanted = AdPosition::Bottom;
    else return;
    if (wanted == placement) return;
    placement = wanted;
    error = false;
    rebuild();
}

void BannerNetworkAdapter::onGui() {
    // adOK is the state last recorded, while bannerOnScreen asks the view now, so the marker
    // vanishes as soon as the banner is hidden.
    if (!adOK || !adLoaded || !bannerOnScreen()) return;
    ui::GUI::setDepth(kMarkerDepth);
    drawBannerMarker(markerText(), placement != AdPosition::Top);
    drawAfterMarker();
}

void BannerNetworkAdapter::onAppQuit() { dropView(); }

// ---------------------------------------------------------------------------------------------
// AdMob

void VelmoraAdMobAndroidIOSAdapter::onStart() {
    // Fills only ids left empty, so configured ones survive. The warning appears in the editor
    // even with printDebugs off.
    auto fill = [this](std::string& id, const char* fallback, const char* name) {
        if (!id.empty()) return;
        id = fallback;
        if (printDebugs || App::isEditor()) kLog.warning(std::string("AdMob banner: no ") + name + " set; using the built-in one");
    };
    fill(adMobPublisherId, kDefaultId, "adMobPublisherId");
    fill(adMobPublisherIdAmazon, kDefaultAmazonId, "adMobPublisherIdAmazon");
    fill(adMobPublisherIdSamsung, kDefaultSamsungId, "adMobPublisherIdSamsung");
    fill(adMobPublisherIdHuawei, kDefaultHuaweiId, "adMobPublisherIdHuawei");
}

// The store variant by the build id: "amazon", "samsung", "huawei" tested in that order, a later
// match winning.
std::string VelmoraAdMobAndroidIOSAdapter::chooseAdUnitId() {
    std::string id = adMobPublisherId;
    GlobalVariables* g = GlobalVariables::find();
    if (!g) return id;
    const std::string& build = g->global_app_build_id;
    const std::pair<const char*, const std::string*> variants[] = {
        {"amazon", &adMobPublisherIdAmazon}, {"samsung", &adMobPublisherIdSamsung}, {"huawei", &adMobPublisherIdHuawei}};
    for (const auto& [store, variant] : variants)
        if (!variant->empty() && build.find(store) != std::string::npos) id = *variant;
    return id;
}

AdRequest VelmoraAdMobAndroidIOSAdapter::buildRequest() const {
    // A test request carries the test device alone, without the age and family targeting.
    if (testAdMob) return AdRequestBuilder().addTestDevice(kTestDevice).build();
    return buildBannerRequest(bannerTargetingNow());
}

// ---------------------------------------------------------------------------------------------
// Adx

void VelmoraAdxAdapter::onStart() {
    // Test mode overwrites even a configured id, and doing so first means the fallback below is
    // not reached.
    if (testAdx) adxPublisherId = kTestId;
    if (adxPublisherId.empty()) {
        adxPublisherId = kDefaultId;
        if (printDebug || App::isEditor()) kLog.warning("Adx banner: no adxPublisherId set; using the built-in one");
    }
}

AdRequest VelmoraAdxAdapter::buildRequest() const {
    if (testAdx) return AdRequestBuilder().addExtra("color_bg", "FF0000").build();
    return buildBannerRequest(bannerTargetingNow());
}

// The background texture across the full width in the banner strip: the standard 320 x 50
// banner scaled as the screen is scaled against it (its sides swapped in landscape).
// The banner's height scaled to the screen's short side (its sides swapped in landscape).
std::optional<Rect> VelmoraAdxAdapter::ownStripAt(bool top) const {
    if (!background) return std::nullopt;
    constexpr float bw = 320, bh = 50;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    // On a 1920 x 1080 screen the scale is min(1080 / 320, 1920 / 50) = 3.375, so the strip is
    // 168.75 pixels high and at the bottom starts at y = 911.25.
    float scale = w > h ? std::min(h / bw, w / bh) : std::min(h / bh, w / bw);
    float stripHeight = bh * scale;
    return Rect(0, top ? 0 : h - stripHeight, w, stripHeight);
}

void VelmoraAdxAdapter::drawAfterMarker() {
    // footprintAt uses the same rectangle, so the space reported for the banner includes what is
    // painted here.
    if (std::optional<Rect> strip = ownStripAt(placement == AdPosition::Top)) ui::GUI::drawTexture(*strip, background);
}

}  // namespace cc

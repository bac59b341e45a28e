/*
 * Shows a picture built into the app, picked at random, and opens the store page of the app it
 * belongs to on a tap; no request is needed to show it. createBanner() picks and lays out, and
 * onGui() draws from then on while showHouseAdBanner is set. The screen size that layout() stores
 * is also what onGui() compares to notice a turned screen.
 */
#include "framework/ads/VelmoraHouseAd.h"

#include <algorithm>

#include "framework/ads/BannerDrawing.h"
#include "framework/ads/BannerPlacement.h"
#include "framework/core/DebugMessages.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/Screen.h"
#include "platform/net/WWWForm.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
const Logger kLog("Velmora House Ad - ");
}

// The two outputs are switched separately. The on-screen messages get the logger's prefix added by
// hand.
void VelmoraHouseAd::log(const std::string& line) const {
    if (debug || printDebugLog) kLog.info(line);
    if (printDebugStreamer) DebugMessages::add(kLog.prefix() + line);
}

// Filled here already so that createBanner() has pictures to pick from even when it is called
// before onStart().
void VelmoraHouseAd::onCreate() {
    houseAdBanner = bannerAndroid;
    houseAdBannerLink = bannerAndroidLink;
}

void VelmoraHouseAd::onStart() {
    // Settings made after creation count too.
    houseAdBanner = bannerAndroid;
    houseAdBannerLink = bannerAndroidLink;
    if (testBannerOnStart) createBanner();
}

// Pictures and links are paired by index, so the shorter list sets the limit: 5 pictures with 3
// links leave 3 to pick from, and a picture without a link is not picked.
int VelmoraHouseAd::pickable() const {
    return static_cast<int>(std::min(houseAdBanner.size(), houseAdBannerLink.size()));
}

// One index serves both lists, which keeps the picture and its link together. With nothing to pick
// both are cleared, and an entry may itself hold no picture, so callers test singleHouseAdBanner
// afterwards.
void VelmoraHouseAd::pick() {
    int n = pickable();
    if (n == 0) {
        singleHouseAdBanner.reset();
        singleHouseAdBannerLink.clear();
        return;
    }
    int i = Random::global().range(0, n);
    singleHouseAdBanner = houseAdBanner[static_cast<size_t>(i)];
    singleHouseAdBannerLink = houseAdBannerLink[static_cast<size_t>(i)];
}

void VelmoraHouseAd::createBanner() {
    pick();
    if (!singleHouseAdBanner) {
        log("no built-in banner picture to show");
        showHouseAdBanner = false;
        return;
    }
    // Laid out before the flag is set, so bannerOnScreenRect() has a rectangle for this picture
    // even before the first GUI pass.
    layout();
    showHouseAdBanner = true;
    log("showing the offline banner for " + singleHouseAdBannerLink);
}

// Any other text, "nobanner" included, leaves the placement as it was; this method does not hide
// the banner.
void VelmoraHouseAd::SetPosition(const std::string& position) {
    if (position == bannerposition::kTop) placement = static_cast<int>(ScreenAnchor::MiddleTop);
    else if (position == bannerposition::kBottom) placement = static_cast<int>(ScreenAnchor::MiddleBottom);
}

void VelmoraHouseAd::layout() {
    sWidth = static_cast<float>(Screen::width());
    sHeigth = static_cast<float>(Screen::height());
    Vector2 image = singleHouseAdBanner ? Vector2(static_cast<float>(singleHouseAdBanner->width()),
                                                  static_cast<float>(singleHouseAdBanner->height()))
                                        : Vector2(bannerWidth, bannerHeight);
    // placement is a plain number, so it is forced into the range of the anchors before the cast:
    // -1 becomes 0.
    auto anchor = static_cast<ScreenAnchor>(std::clamp(placement, 0, kScreenAnchorCount - 1));
    HouseBannerLayout l = layoutHouseBanner(anchor, image, Vector2(bannerWidth, bannerHeight), {}, SimulatePhoneInEditor);
    myProportion = l.proportion;
    rectBanner = l.rect;
}

std::optional<Rect> VelmoraHouseAd::bannerOnScreenRect() const {
    if (!showHouseAdBanner || !singleHouseAdBanner || !isActiveAndEnabled()) return std::nullopt;
    return houseBannerStrip(rectBanner, keepClear);
}

// Any pickable picture may come up, also later when the screen turns, so the answer is the bounds
// of all of them at that edge. Room found for it holds for whichever is picked. Empty entries are
// skipped, and without a single picture there is no footprint.
std::optional<Rect> VelmoraHouseAd::footprintAt(bool top) const {
    std::optional<Rect> all;
    for (int i = 0; i < pickable(); ++i) {
        const auto& tex = houseAdBanner[static_cast<size_t>(i)];
        if (!tex) continue;
        HouseBannerLayout l = layoutHouseBanner(top ? ScreenAnchor::MiddleTop : ScreenAnchor::MiddleBottom,
                                                Vector2(static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                                Vector2(bannerWidth, bannerHeight), {}, SimulatePhoneInEditor);
        Rect r = houseBannerFootprint(l.rect);
        if (!all) all = r;
        else all = boundsOf(*all, r);
    }
    return all;
}

void VelmoraHouseAd::onGui() {
    if (!showHouseAdBanner || !singleHouseAdBanner) return;
    // A rotated screen gets a new pick.
    if (static_cast<float>(Screen::width()) != sWidth || static_cast<float>(Screen::height()) != sHeigth) pick();
    // Tested again because the new pick can be an empty entry, and the drawing below needs a
    // picture.
    if (!singleHouseAdBanner) return;
    ui::GUI::setDepth(kDepth);
    // Has to follow the size comparison above: it overwrites sWidth and sHeigth, and called
    // earlier it would hide the change and no new picture would be picked.
    layout();
    if (placement == static_cast<int>(ScreenAnchor::MiddleBottom) || placement == static_cast<int>(ScreenAnchor::MiddleTop))
        drawBannerMarker("vha", placement == static_cast<int>(ScreenAnchor::MiddleBottom));
    // The link is escaped because it is appended to the store page's address as a single value; a
    // character such as "&" in it would otherwise change the address.
    if (drawHouseBanner(rectBanner, singleHouseAdBanner, myGuiStyle, keepClear))
        App::openURL(kStorePage + WWWForm::escape(singleHouseAdBannerLink));
}

}  // namespace cc

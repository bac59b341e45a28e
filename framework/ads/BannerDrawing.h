#pragma once
// Drawing pieces the banner providers share: the small marker label each one draws over its
// banner ("mda", "xda", "vmi", "vha"), so a screenshot tells which provider is on screen.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ScreenSizeRule.h"
#include "platform/core/Math.h"

namespace cc {

class Texture2D;
namespace ui {
class GUIStyle;
}

// At the left edge, 200 x 20: at the top, or at screen height minus font size minus 1 for a
// bottom banner. Font size: the smaller of 2.5 % of the screen width and height (rounded down);
// light grey text, drawn at half opacity. Depth is the caller's.
void drawBannerMarker(const std::string& text, bool bottom);
int bannerMarkerFontSize();

// Layout of the maker's own banners (house and offline): the picture scaled to fit the screen's
// short side (its sides swapped in landscape), reduced by the screen-size rule, placed by its
// anchor. `proportion` is the scale in pixels per banner unit.
struct HouseBannerLayout {
    float proportion = 1;
    Rect rect;
};
HouseBannerLayout layoutHouseBanner(ScreenAnchor anchor, Vector2 imageSize, Vector2 bannerSize,
                                    const ScreenMargins& margins, bool simulatePhoneInEditor);
// The black strip from 2 pixels above the banner to 2 below, across the full width unless a
// control sits beside the banner at that height: then the strip stops at the control, so it is
// never drawn over a button.
Rect houseBannerStrip(const Rect& banner, const std::vector<Rect>& keepClear = {});
// What of the strip may never give way: the part behind the banner itself.
Rect houseBannerFootprint(const Rect& banner);
// Draws the strip and, in white, a button over the banner showing the picture; true when tapped.
bool drawHouseBanner(const Rect& banner, const std::shared_ptr<Texture2D>& picture, const ui::GUIStyle& style,
                     const std::vector<Rect>& keepClear);

}  // namespace cc

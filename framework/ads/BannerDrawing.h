#pragma once
// Drawing pieces the banner providers share: the small marker label each one draws over its
// banner ("mda", "xda", "vmi", "vha"), so a screenshot tells which provider is on screen.
#include <string>

namespace cc {

// At the left edge, 200 x 20: at the top, or at screen height minus font size minus 1 for a
// bottom banner. Font size: the smaller of 2.5 % of the screen width and height (rounded down);
// light grey text, drawn at half opacity. Depth is the caller's.
void drawBannerMarker(const std::string& text, bool bottom);
int bannerMarkerFontSize();

}  // namespace cc

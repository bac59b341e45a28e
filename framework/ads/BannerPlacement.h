#pragma once
// Keeps banners clear of the scene's controls: where a banner would sit at the top or bottom
// edge of the running screen (the tallest strip any provider may draw there) and whether a
// control a player can press (buttons, sliders, touch areas) reaches into it.
#include <vector>

#include "platform/core/Math.h"

namespace cc {

// Height in pixels of the tallest banner strip at an edge: a network smart banner or the
// maker's own banner laid out by the screen-size rule.
float bannerBandHeight();
// The band at the top or bottom edge (GUI pixels, top-left origin).
Rect bannerBand(bool top);
// Screen rectangles (GUI pixels) of every active, pressable control of the retained toolkit.
std::vector<Rect> pressableControlRects();
bool overlaps(const Rect& a, const Rect& b);
// No pressable control reaches into the band at this edge.
bool bannerEdgeIsClear(bool top);

}  // namespace cc

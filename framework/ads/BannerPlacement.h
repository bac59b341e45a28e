#pragma once
// Keeps banners clear of the scene's controls, per provider: each provider says where its banner
// would cover the screen at the top or bottom edge (a network banner takes the full width, the
// maker's own banners only their centred picture), and a banner goes to an edge only when no
// control a player can press (buttons, sliders, touch areas) reaches into that. Canvases that fit
// the safe area give way to a banner at their edge, so their controls are checked where they
// would be with the banner up.
#include <vector>

#include "platform/core/Math.h"

namespace cc {

class BannerProvider;

enum class BannerEdge { Top, Bottom, None };

// Screen rectangles (GUI pixels) of every active, pressable control of the retained toolkit.
std::vector<Rect> pressableControlRects();
// The same with the canvases laid out as they are while this banner (GUI pixels) is on screen at
// the top or bottom edge.
std::vector<Rect> pressableControlRectsBeside(const Rect& banner, bool top);
// Screen rectangles of every active element of the retained toolkit (readouts too): where the
// house banners' decorative strip stops.
std::vector<Rect> screenElementRects();
bool overlaps(const Rect& a, const Rect& b);
// The smallest rectangle holding both.
Rect boundsOf(const Rect& a, const Rect& b);
// The edge this provider's banner may take: the wanted one when its banner there leaves every
// control clear, else the other one, else none. A provider that draws nothing here fits anywhere.
BannerEdge edgeWithRoom(const BannerProvider& provider, BannerEdge wanted);

}  // namespace cc

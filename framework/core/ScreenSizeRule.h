#pragma once
// The screen-size rule shared by the maker's own on-screen elements (house and offline banners,
// app spot, dialogs): the physical screen diagonal picks a divisor of the configured size, so an
// element keeps roughly the same size in millimetres on a phone, a tablet and a desktop; nine
// anchor flags place it on the screen with margins in the element's own units.
#include <array>
#include <optional>

#include "platform/core/Math.h"

namespace cc {

// In the order the editor flags are listed; when several are set the last one wins.
enum class ScreenAnchor { LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom, MiddleBottom, RightBottom };
inline constexpr int kScreenAnchorCount = 9;
using AnchorFlags = std::array<bool, kScreenAnchorCount>;

// The last flag that is set, nullopt when none is.
std::optional<ScreenAnchor> anchorFromFlags(const AnchorFlags& flags);
AnchorFlags flagsOf(ScreenAnchor anchor);

inline constexpr float kMillimetresPerInch = 25.4f;
inline constexpr float kDpiWhenUnknown = 300.0f;

// Screen diagonal in millimetres; a dpi of 0 (or less) counts as kDpiWhenUnknown.
float screenDiagonalMm(float widthPx, float heightPx, float dpi);
// Divisor of the configured size for a diagonal: 2.3 above 800 mm, 2.1 above 600, 2 above 500,
// 1.9 above 400, 1.8 above 300, 1.7 above 250, 1.5 above 200, else 1 (strict "above").
float screenSizeDivisor(float diagonalMm);
// The same for the running screen (Screen::width/height/dpi).
float currentScreenSizeDivisor();

struct ScreenMargins {
    float overall = 0, left = 0, right = 0, top = 0, bottom = 0;
};

// Top-left corner of an element of `size` units drawn at `scale` pixels per unit, anchored on
// a screen of `screen` pixels. Columns: left p(mO+mL), middle W/2 - w p/2, right W - p(w+mO+mR);
// rows: top p(mO+mT), middle H/2 - h p/2, bottom H - p(h+mO+mB).
Vector2 anchoredPosition(ScreenAnchor anchor, Vector2 screen, Vector2 size, float scale, const ScreenMargins& m);
// The element's rectangle: anchoredPosition and size times scale.
Rect anchoredRect(ScreenAnchor anchor, Vector2 screen, Vector2 size, float scale, const ScreenMargins& m);

}  // namespace cc

/*
 * Turns the physical screen size into a size divisor and an anchor into pixel positions. The two
 * halves are independent; a caller combines them through the scale it passes in.
 */
#include "framework/core/ScreenSizeRule.h"

#include <cmath>

#include "platform/engine/Screen.h"

namespace cc {

std::optional<ScreenAnchor> anchorFromFlags(const AnchorFlags& flags) {
    std::optional<ScreenAnchor> out;
    for (int i = 0; i < kScreenAnchorCount; ++i)
        if (flags[static_cast<size_t>(i)]) out = static_cast<ScreenAnchor>(i);
    return out;
}

AnchorFlags flagsOf(ScreenAnchor anchor) {
    AnchorFlags f{};
    f[static_cast<size_t>(anchor)] = true;
    return f;
}

float screenDiagonalMm(float widthPx, float heightPx, float dpi) {
    // Written as a negation so that a NaN dpi also falls back.
    if (!(dpi > 0)) dpi = kDpiWhenUnknown;
    float w = widthPx * kMillimetresPerInch / dpi;
    float h = heightPx * kMillimetresPerInch / dpi;
    // 1080 x 1920 at 400 dpi is about 68.6 x 121.9 mm, a diagonal of about 140 mm.
    return std::sqrt(w * w + h * h);
}

float screenSizeDivisor(float diagonalMm) {
    struct Row {
        float above;
        float divisor;
    };
    // Must stay in descending order, since the first row passed wins: 280 mm skips 300 and gives
    // 1.7.
    static constexpr Row kRows[] = {{800, 2.3f}, {600, 2.1f}, {500, 2.0f}, {400, 1.9f},
                                    {300, 1.8f}, {250, 1.7f}, {200, 1.5f}};
    for (const Row& r : kRows)
        if (diagonalMm > r.above) return r.divisor;
    return 1.0f;
}

float currentScreenSizeDivisor() {
    return screenSizeDivisor(
        screenDiagonalMm(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), Screen::dpi()));
}

Vector2 anchoredPosition(ScreenAnchor anchor, Vector2 screen, Vector2 size, float p, const ScreenMargins& m) {
    // Relies on the enum listing the anchors row by row: RightMiddle is 5, so column 2 and row 1.
    // On a 1000 pixel wide screen, width 200, right margin 10 and scale 2 give x = 1000 - 2 * 210
    // = 580.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    float x = column == 0 ? p * (m.overall + m.left)
            : column == 1 ? screen.x / 2 - size.x * p / 2
                          : screen.x - p * (size.x + m.overall + m.right);
    float y = row == 0 ? p * (m.overall + m.top)
            : row == 1 ? screen.y / 2 - size.y * p / 2
                       : screen.y - p * (size.y + m.overall + m.bottom);
    return {x, y};
}

Rect anchoredRect(ScreenAnchor anchor, Vector2 screen, Vector2 size, float scale, const ScreenMargins& m) {
    Vector2 pos = anchoredPosition(anchor, screen, size, scale, m);
    return Rect(pos.x, pos.y, size.x * scale, size.y * scale);
}

}  // namespace cc

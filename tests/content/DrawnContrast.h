#pragma once
// How far a text's letters stand out from what is drawn behind them, read from this frame's 2D
// draw list: the quads that cover the whole text box are laid one over the other in drawing
// order (over black), and the letters take every cover drawn after them too. 1 is invisible,
// 3 plain to read on a big label. For the UI tests of several scenes.
#include <algorithm>
#include <cmath>

#include "platform/render/DrawList2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::test {

inline double relativeLuminance(const Color& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double inkContrast(const ui::Text& text) {
    const Rect box = text.rectTransform()->screenBoundsFromTop();
    auto over = [](const Color& top, const Color& below) {
        return Color(top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
                     top.b * top.a + below.b * (1 - top.a), 1.0f);
    };
    Color back(0, 0, 0, 1), ink;
    bool inked = false;
    for (const DrawQuad& q : DrawList2D::current().quads()) {
        if (q.color.a <= 0) continue;
        float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
        bool inside = true;
        for (const Vector2& c : q.corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            inside = inside && box.contains(c);
        }
        if (x0 <= box.xMin() && x1 >= box.xMax() && y0 <= box.yMin() && y1 >= box.yMax()) {
            back = over(q.color, back);
            if (inked) ink = over(q.color, ink);
        } else if (inside && q.texture && !inked) {
            ink = over(q.color, back);
            inked = true;
        }
    }
    if (!inked) return 1.0;
    const double a = relativeLuminance(ink), b = relativeLuminance(back);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace cc::test

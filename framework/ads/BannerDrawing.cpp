/*
 * Computes where banner pieces go on screen and draws them in immediate mode. layoutHouseBanner
 * gives the rectangle, which drawHouseBanner then backs with a black strip and covers with a
 * button. The GUI colour is shared state, so each drawing function puts back the value it found.
 */
#include "framework/ads/BannerDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cc {

int bannerMarkerFontSize() {
    float w = static_cast<float>(Screen::width()) * 0.025f;
    float h = static_cast<float>(Screen::height()) * 0.025f;
    return static_cast<int>(std::floor(std::min(w, h)));
}

void drawBannerMarker(const std::string& text, bool bottom) {
    ui::GUIStyle style;
    // A screen side under 40 pixels rounds down to size 0, hence the minimum of 1.
    style.fontSize = std::max(1, bannerMarkerFontSize());
    style.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1);
    float y = bottom ? static_cast<float>(Screen::height() - style.fontSize - 1) : 0.0f;
    Color before = ui::GUI::color();
    ui::GUI::setColor(Color(1, 1, 1, 0.5f));
    ui::GUI::label(Rect(0, y, 200, 20), ui::GUIContent(text), style);
    ui::GUI::setColor(before);
}

HouseBannerLayout layoutHouseBanner(ScreenAnchor anchor, Vector2 imageSize, Vector2 bannerSize,
                                    const ScreenMargins& margins, bool simulatePhoneInEditor) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float iw = std::max(1.0f, imageSize.x), ih = std::max(1.0f, imageSize.y);
    // Swapping the sides keeps the scale equal after a rotation: a 320 x 50 image gets 3.375 on
    // both 1080 x 1920 and 1920 x 1080.
    float p = w > h ? std::min(h / iw, w / ih) : std::min(h / ih, w / iw);
    if (!(App::isEditor() && simulatePhoneInEditor)) p /= currentScreenSizeDivisor();
    HouseBannerLayout out;
    out.proportion = p;
    out.rect = anchoredRect(anchor, Vector2(w, h), bannerSize, p, margins);
    return out;
}

Rect houseBannerFootprint(const Rect& banner) { return Rect(banner.x, banner.y - 2, banner.width, banner.height + 4); }

Rect houseBannerStrip(const Rect& banner, const std::vector<Rect>& keepClear) {
    const Rect core = houseBannerFootprint(banner);
    // The strip starts out 5 pixels beyond both screen edges; controls can only pull its ends
    // inwards.
    float left = -5, right = static_cast<float>(Screen::width()) + 5;
    for (const Rect& c : keepClear) {
        // Touching edges do not count as overlap, so a control ending exactly where the strip
        // begins leaves it at full width.
        if (c.yMax() <= core.yMin() || c.yMin() >= core.yMax()) continue;  // not at the strip's height
        // A control that overlaps the banner horizontally matches neither branch and does not
        // shorten the strip.
        if (c.xMax() <= core.xMin()) left = std::max(left, c.xMax());
        else if (c.xMin() >= core.xMax()) right = std::min(right, c.xMin());
    }
    return Rect(left, core.y, std::max(core.xMax(), right) - left, core.height);
}

bool drawHouseBanner(const Rect& banner, const std::shared_ptr<Texture2D>& picture, const ui::GUIStyle& style,
                     const std::vector<Rect>& keepClear) {
    Color before = ui::GUI::color();
    ui::GUI::setColor(Color(0, 0, 0, 1));
    ui::GUI::drawTexture(houseBannerStrip(banner, keepClear), Texture2D::white());
    // The black tint must be lifted before the button is drawn, or the picture would be tinted as
    // well.
    ui::GUI::setColor(Color::white());
    ui::GUIStyle button = style;
    button.normal.background = picture;
    button.active.background = picture;
    bool tapped = ui::GUI::button(banner, ui::GUIContent(), button);
    ui::GUI::setColor(before);
    return tapped;
}

}  // namespace cc

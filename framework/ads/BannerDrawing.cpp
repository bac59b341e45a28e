#include "framework/ads/BannerDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/ui/GUI.h"

namespace cc {

int bannerMarkerFontSize() {
    float w = static_cast<float>(Screen::width()) * 0.025f;
    float h = static_cast<float>(Screen::height()) * 0.025f;
    return static_cast<int>(std::floor(std::min(w, h)));
}

void drawBannerMarker(const std::string& text, bool bottom) {
    ui::GUIStyle style;
    style.fontSize = std::max(1, bannerMarkerFontSize());
    style.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1);
    float y = bottom ? static_cast<float>(Screen::height() - style.fontSize - 1) : 0.0f;
    Color before = ui::GUI::color();
    ui::GUI::setColor(Color(1, 1, 1, 0.5f));
    ui::GUI::label(Rect(0, y, 200, 20), ui::GUIContent(text), style);
    ui::GUI::setColor(before);
}

}  // namespace cc

#include "framework/ads/BannerPlacement.h"

#include <algorithm>

#include "framework/ads/BannerDrawing.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/services/MobileAds.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cc {

namespace {
// The house banner's own picture size and banner units (the offline pictures are drawn smaller).
constexpr float kHouseBannerWidth = 320, kHouseBannerHeight = 50;

void addRectOf(const Component& c, std::vector<Rect>& out) {
    const auto* rt = ui::rectTransformOf(c.sceneObject());
    if (!rt) return;
    Vector2 corners[4];
    rt->getWorldCorners(corners);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (maxX <= minX || maxY <= minY) return;
    const float h = static_cast<float>(Screen::height());
    out.emplace_back(minX, h - maxY, maxX - minX, maxY - minY);  // y up to y down
}
}  // namespace

float bannerBandHeight() {
    float network = bannerScreenRect(AdSize::SmartBanner, AdPosition::Bottom).height;
    Rect house = layoutHouseBanner(ScreenAnchor::MiddleBottom, Vector2(kHouseBannerWidth, kHouseBannerHeight),
                                   Vector2(kHouseBannerWidth, kHouseBannerHeight), {}, true)
                     .rect;
    return std::max(network, houseBannerStrip(house).height - 2);
}

Rect bannerBand(bool top) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float band = std::min(h, bannerBandHeight());
    return Rect(0, top ? 0 : h - band, w, band);
}

std::vector<Rect> pressableControlRects() {
    std::vector<Rect> out;
    for (ui::Selectable* s : SceneObject::findObjectsOfType<ui::Selectable>())
        if (s->isActiveAndEnabled() && s->interactable) addRectOf(*s, out);
    for (ui::EventTrigger* t : SceneObject::findObjectsOfType<ui::EventTrigger>())
        if (t->isActiveAndEnabled()) addRectOf(*t, out);
    return out;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool bannerEdgeIsClear(bool top) {
    Rect band = bannerBand(top);
    for (const Rect& r : pressableControlRects())
        if (overlaps(band, r)) return false;
    return true;
}

}  // namespace cc

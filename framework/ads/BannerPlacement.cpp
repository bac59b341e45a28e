/*
 * Decides by rectangle intersection whether a banner can sit at a screen edge without covering a
 * control. edgeWithRoom takes a provider's footprint, has the canvases laid out as if that banner
 * were up, and tests every control rectangle found in that layout. Nothing is stored between
 * calls, so an answer holds only for the scene and screen size of that moment.
 */
#include "framework/ads/BannerPlacement.h"

#include <algorithm>

#include "framework/ads/BannerProvider.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiElements.h"

namespace cc {

namespace {
void addRectOf(const Component& c, std::vector<Rect>& out) {
    const auto* rt = ui::rectTransformOf(c.sceneObject());
    if (!rt) return;
    const Rect r = rt->screenBoundsFromTop();
    if (r.width > 0 && r.height > 0) out.push_back(r);
}
}  // namespace

// An object that carries both a Selectable and an EventTrigger is listed twice, which leaves the
// result of an overlap test unchanged.
std::vector<Rect> pressableControlRects() {
    std::vector<Rect> out;
    for (ui::Selectable* s : SceneObject::findObjectsOfType<ui::Selectable>())
        if (s->isActiveAndEnabled() && s->interactable) addRectOf(*s, out);
    for (ui::EventTrigger* t : SceneObject::findObjectsOfType<ui::EventTrigger>())
        if (t->isActiveAndEnabled()) addRectOf(*t, out);
    return out;
}

std::vector<Rect> screenElementRects() {
    std::vector<Rect> out;
    for (const ui::UiElementBox& b : ui::activeUiElements())
        if (b.w > 0 && b.h > 0) out.emplace_back(b.x, b.y, b.w, b.h);
    return out;
}

bool overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: a control ending at y 100 and a banner starting at y 100 only touch and
    // do not overlap.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect boundsOf(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return Rect(x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0);
}

std::vector<Rect> pressableControlRectsBeside(const Rect& banner, bool top) {
    ui::EdgeInsets insets;
    // Turns the footprint into an inset: on a screen 1920 high, a bottom banner starting at y 1770
    // gives 150. The clamp keeps a footprint reaching past the screen within 0 to h.
    const float h = static_cast<float>(Screen::height());
    if (top) insets.top = std::clamp(banner.yMax(), 0.0f, h);
    else insets.bottom = std::clamp(h - banner.yMin(), 0.0f, h);
    // Must stay in scope until the rectangles are gathered.
    ui::SafeAreaPreview preview(insets);
    return pressableControlRects();
}

BannerEdge edgeWithRoom(const BannerProvider& provider, BannerEdge wanted) {
    if (wanted == BannerEdge::None) return wanted;
    auto fits = [&](BannerEdge edge) {
        const bool top = edge == BannerEdge::Top;
        std::optional<Rect> footprint = provider.footprintAt(top);
        if (!footprint) return true;
        for (const Rect& c : pressableControlRectsBeside(*footprint, top))
            if (overlaps(*footprint, c)) return false;
        return true;
    };
    if (fits(wanted)) return wanted;
    BannerEdge other = wanted == BannerEdge::Top ? BannerEdge::Bottom : BannerEdge::Top;
    return fits(other) ? other : BannerEdge::None;
}

}  // namespace cc

/*
 * Works out how much of the screen's top and bottom is taken, from a list of covers and an
 * optional preview held in the current Slots. Insets are computed anew on each call, so a changed
 * cover counts at once, and a preview, while set, is returned before the covers are looked at.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/core/Slots.h"
#include "platform/engine/Screen.h"

namespace cc::ui {

namespace {
// A cover within this many pixels of an edge touches it.
constexpr float kEdgeSlack = 2.0f;

struct SafeAreaState {
    std::vector<ScreenCover> covers;
    std::optional<EdgeInsets> preview;
};
SafeAreaState& state() { return Slots::current().get<SafeAreaState>(); }
}  // namespace

void setScreenCover(const std::string& owner, std::optional<Rect> rect) {
    std::vector<ScreenCover>& covers = state().covers;
    auto it = std::find_if(covers.begin(), covers.end(), [&](const ScreenCover& c) { return c.owner == owner; });
    // An empty rect counts as no cover, so a banner of zero height removes its owner's entry.
    if (!rect || rect->width <= 0 || rect->height <= 0) {
        if (it != covers.end()) covers.erase(it);
        return;
    }
    if (it != covers.end()) it->rect = *rect;
    else covers.push_back({owner, *rect});
}

std::vector<ScreenCover> screenCovers() { return state().covers; }

EdgeInsets safeAreaInsets() {
    const SafeAreaState& s = state();
    if (s.preview) return *s.preview;
    const float h = static_cast<float>(Screen::height());
    EdgeInsets in;
    for (const ScreenCover& c : s.covers) {
        const bool atTop = c.rect.yMin() <= kEdgeSlack, atBottom = c.rect.yMax() >= h - kEdgeSlack;
        if (atTop == atBottom) continue;  // the whole height, or not at an edge
        // Covers at the same edge don't add up; the deepest one wins. With h = 1000, covers at y
        // 0..90 and 0..60 give top = 90.
        if (atTop) in.top = std::max(in.top, std::min(h, c.rect.yMax()));
        else in.bottom = std::max(in.bottom, std::min(h, h - c.rect.yMin()));
    }
    // Whatever the covers, the canvases keep some room.
    if (in.top + in.bottom > h * 0.5f) return {};
    return in;
}

// The earlier preview is saved before the new one replaces it, so nested previews must end in
// reverse order to restore the right one.
SafeAreaPreview::SafeAreaPreview(EdgeInsets insets) : before_(state().preview) { state().preview = insets; }
SafeAreaPreview::~SafeAreaPreview() { state().preview = before_; }

}  // namespace cc::ui

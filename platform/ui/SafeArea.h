#pragma once
// What is drawn over the canvases along a screen edge (an ad banner across the top or the
// bottom) and the safe area it leaves them. Whoever draws such an overlay says each frame where
// it is (setScreenCover); a canvas that fits the safe area (Canvas::fitSafeArea) lays out in the
// screen less the strips the covers take at the top and bottom edges, so what it pins to an edge
// sits beside the overlay instead of under it. The screen-fit check reports every element that
// is still under a cover.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc::ui {

// GUI pixels, origin top-left (as screenshots and the UI dump count them).
struct ScreenCover {
    std::string owner;
    Rect rect;
};

// Screen pixels taken off the top and bottom of the screen.
struct EdgeInsets {
    float top = 0;
    float bottom = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// One cover per owner; nullopt takes it away.
void setScreenCover(const std::string& owner, std::optional<Rect> rect);
std::vector<ScreenCover> screenCovers();

// What the covers take: a cover that touches the top edge insets the top down to its lower side,
// one that touches the bottom edge the bottom up to its upper side. A cover over the whole
// screen height (a full-screen picture) leaves no safe area to speak of and insets nothing.
EdgeInsets safeAreaInsets();

// While one exists, the safe area is the one it was given whatever the covers say: a caller can
// ask where the canvases would put their elements with a banner at an edge before it shows.
class SafeAreaPreview {
public:
    explicit SafeAreaPreview(EdgeInsets insets);
    ~SafeAreaPreview();
    SafeAreaPreview(const SafeAreaPreview&) = delete;
    SafeAreaPreview& operator=(const SafeAreaPreview&) = delete;

private:
    std::optional<EdgeInsets> before_;
};

}  // namespace cc::ui

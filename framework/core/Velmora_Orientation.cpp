/*
 * Sets a scene's orientation and resolution once, on creation. The reset comes first: it turns
 * auto-rotation off and, for Both, matches the resolution to the current orientation. After that
 * the screen is turned only if the scene's type conflicts with how it is held now.
 */
#include "framework/core/Velmora_Orientation.h"

#include <algorithm>

#include "platform/engine/Screen.h"

namespace cc {

namespace {
bool portraitNow() {
    ScreenOrientation o = Screen::orientation();
    // Any other value counts as landscape.
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
void allAutorotationOff() {
    Screen::setAutorotateToPortrait(false);
    Screen::setAutorotateToPortraitUpsideDown(false);
    Screen::setAutorotateToLandscapeLeft(false);
    Screen::setAutorotateToLandscapeRight(false);
}
}  // namespace

const char* Velmora_Orientation::orientationText(VGP_OrientationType type) {
    switch (type) {
        case VGP_OrientationType::Portrait: return "portrait";
        case VGP_OrientationType::Landscape: return "landscape";
        default: return "both";
    }
}

void Velmora_Orientation::ResetAutorotation() {
    allAutorotationOff();
    if (orientationType != VGP_OrientationType::Both) return;
    const int w = Screen::width(), h = Screen::height();
    // Held in portrait, 1920 x 1080 fails the test and is swapped to 1080 x 1920; held in
    // landscape it is kept.
    const bool keep = portraitNow() ? h >= w : h < w;
    if (keep) Screen::setResolution(w, h, true);
    else Screen::setResolution(h, w, true);
}

void Velmora_Orientation::onCreate() {
    ResetAutorotation();
    const int w = Screen::width(), h = Screen::height();
    if (portraitNow()) {
        if (orientationType != VGP_OrientationType::Landscape) return;
        Screen::setOrientation(ScreenOrientation::LandscapeLeft);
        // The turn may already have swapped the sides; landscape means the wider side across.
        const int nw = Screen::width(), nh = Screen::height();
        // From 1080 x 1920, a size already swapped to 1920 x 1080 is kept; otherwise the larger
        // old side becomes the width.
        if (nh < nw) Screen::setResolution(nw, nh, true);
        else Screen::setResolution(std::max(w, h), std::min(w, h), true);
    } else {
        if (orientationType != VGP_OrientationType::Portrait) return;
        Screen::setOrientation(ScreenOrientation::Portrait);
        const int nw = Screen::width(), nh = Screen::height();
        if (nh >= nw) Screen::setResolution(nw, nh, true);
        else Screen::setResolution(std::min(w, h), std::max(w, h), true);
    }
}

}  // namespace cc

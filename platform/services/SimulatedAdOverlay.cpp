/*
 * Draws the simulated ads through GUI calls: banner strips first, then, while an ad is on screen,
 * a full-window panel with a close button. No ad state is kept here; each GUI pass asks
 * SimulatedAdNetwork what is visible, and a press on the button hands control back to it. What
 * stays between passes is the fitted font size per label.
 */
#include "platform/services/SimulatedAdOverlay.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/GUI.h"
#include "platform/ui/TextLayout.h"

namespace cc {

namespace {
constexpr const char* kObjectName = "SimulatedAdOverlay";

// The label's size: 40 % of the strip's height, smaller where the text would run past its ends
// (a portrait phone's banner is narrow for the long ad-unit id).
int fittedFontSize(const std::string& text, const Rect& strip) {
    ui::TextSettings ts;
    ts.wrap = false;
    // The width limit of 94 % leaves a margin at the ends. A strip 50 high passes 20 as its upper
    // size limit.
    return ui::bestFitPixelSize(text, ts, strip.width * 0.94f, strip.height, 8, static_cast<int>(strip.height * 0.4f));
}
}  // namespace

void SimulatedAdOverlay::ensure() {
    // Inactive objects count too, so a deactivated overlay is found and no second one is made.
    if (!Engine::current() || SceneObject::findIncludingInactive(kObjectName)) return;
    SceneObject* o = SceneObject::create(kObjectName);
    o->addComponent<SimulatedAdOverlay>();
    dontDestroyOnLoad(o);
}

void SimulatedAdOverlay::drawBanners(SimulatedAdNetwork& net) {
    ui::GUI::setDepth(kBannerDepth);
    for (const auto& b : net.visibleBanners()) {
        ui::GUI::setColor(Color(0.16f, 0.2f, 0.3f, 0.92f));
        ui::GUI::box(b.rect, ui::GUIContent());
        ui::GUI::setColor(Color::white());
        ui::GUIStyle style;
        style.normal.textColor = Color(1, 1, 1, 1);
        style.alignment = ui::TextAnchor::MiddleCenter;
        std::string size = std::to_string(static_cast<int>(b.rect.width)) + "x" + std::to_string(static_cast<int>(b.rect.height));
        const std::string text = "Test banner " + size + "  " + b.adUnitId;
        // The text holds the strip's whole-pixel size and its ad-unit id, so a banner of another
        // size gets its own entry. A new entry starts at 0, which means not fitted yet.
        int& fitted = fittedSizes_[text];
        if (fitted == 0) fitted = fittedFontSize(text, b.rect);
        style.fontSize = fitted;
        ui::GUI::label(b.rect, ui::GUIContent(text), style);
    }
}

void SimulatedAdOverlay::onGui() {
    SimulatedAdNetwork* net = SimulatedAdNetwork::current();
    if (!net) return;
    drawBanners(*net);
    // Banners are drawn before this return, so they show without a full-screen ad.
    if (!net->isShowing()) return;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    ui::GUI::setDepth(kDepth);
    ui::GUI::box(Rect(0, 0, w, h), ui::GUIContent("Test advert"));
    ui::GUI::label(Rect(w * 0.25f, h * 0.45f, w * 0.5f, 40), ui::GUIContent(net->showingAdUnit()));
    // The 60-wide button starts 70 from the right edge, which leaves a margin of 10.
    if (ui::GUI::button(Rect(w - kCloseButtonSize - 10, 10, kCloseButtonSize, kCloseButtonSize), ui::GUIContent("X")))
        net->closeShowingAd();
}

}  // namespace cc

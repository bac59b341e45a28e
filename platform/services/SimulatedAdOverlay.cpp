#include "platform/services/SimulatedAdOverlay.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
constexpr const char* kObjectName = "SimulatedAdOverlay";
}

void SimulatedAdOverlay::ensure() {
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
        style.fontSize = std::max(8, static_cast<int>(b.rect.height * 0.4f));
        std::string size = std::to_string(static_cast<int>(b.rect.width)) + "x" + std::to_string(static_cast<int>(b.rect.height));
        ui::GUI::label(b.rect, ui::GUIContent("Test banner " + size + "  " + b.adUnitId), style);
    }
}

void SimulatedAdOverlay::onGui() {
    SimulatedAdNetwork* net = SimulatedAdNetwork::current();
    if (!net) return;
    drawBanners(*net);
    if (!net->isShowing()) return;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    ui::GUI::setDepth(kDepth);
    ui::GUI::box(Rect(0, 0, w, h), ui::GUIContent("Test advert"));
    ui::GUI::label(Rect(w * 0.25f, h * 0.45f, w * 0.5f, 40), ui::GUIContent(net->showingAdUnit()));
    if (ui::GUI::button(Rect(w - kCloseButtonSize - 10, 10, kCloseButtonSize, kCloseButtonSize), ui::GUIContent("X")))
        net->closeShowingAd();
}

}  // namespace cc

#include "platform/services/SimulatedAdOverlay.h"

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

void SimulatedAdOverlay::onGui() {
    SimulatedAdNetwork* net = SimulatedAdNetwork::current();
    if (!net || !net->isShowing()) return;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    ui::GUI::setDepth(kDepth);
    ui::GUI::box(Rect(0, 0, w, h), ui::GUIContent("Test advert"));
    ui::GUI::label(Rect(w * 0.25f, h * 0.45f, w * 0.5f, 40), ui::GUIContent(net->showingAdUnit()));
    if (ui::GUI::button(Rect(w - kCloseButtonSize - 10, 10, kCloseButtonSize, kCloseButtonSize), ui::GUIContent("X")))
        net->closeShowingAd();
}

}  // namespace cc

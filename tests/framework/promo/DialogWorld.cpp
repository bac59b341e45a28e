/*
 * Sets up a small two-scene app for dialog tests and gives them helpers to drive it and look at
 * the outcome. The constructor points the app at the local server, registers the scenes, installs
 * the link recorder, creates the global object and only then loads the menu scene. Taps and key
 * presses queue input on the harness and then pump frames, so a test can check the effect as soon
 * as the helper returns.
 */
#include "DialogWorld.h"

#include <memory>

#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElements.h"

namespace cc::test {

DialogWorld::DialogWorld() {
    useLocalServer();
    // The full-screen button in menuButtonBehind is sized for these 1280 by 720 pixels.
    Screen::state().width = 1280;
    Screen::state().height = 720;
    Scenes::setBuildSettings({{0, "PrePostAd", [] {}},
                              {1, "Menu", [] {
                                   SceneObject* cam = SceneObject::create("Main Camera");
                                   cam->setTag("MainCamera");
                                   cam->addComponent<Camera>();
                               }}});
    App::setOpenUrlHook([this](const std::string& url) { opened.push_back(url); });
    SceneObject* g = SceneObject::create(kGlobalObjectName);
    global = g->addComponent<GlobalVariables>();
    global->global_app_query = kDialogQuery;
    // Marked before the load below, so the object outlives the scene change and `global` stays
    // valid.
    dontDestroyOnLoad(g);
    Scenes::load(1);
    h.step();
}

DialogWorld::~DialogWorld() = default;

void DialogWorld::pump(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Waits only while a request is active, so frames without traffic run at full speed.
        if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(2);
        h.step();
    }
}

bool DialogWorld::pumpUntil(const std::function<bool()>& done, int maxFrames) {
    return cc::test::pumpUntil(h, done, maxFrames);
}

void DialogWorld::tap(const std::string& name) {
    const std::optional<Vector2> at = ui::uiElementCentre(name);
    // A failed assertion leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(at) << "nothing named " << name << " to tap";
    // Element centres count y from the top and harness taps from the bottom: on a 720 high screen,
    // 100 becomes 620.
    h.tap({at->x, static_cast<float>(Screen::height()) - at->y});
    pump(2);
}

void DialogWorld::pressBack() {
    h.tapKey(KeyCode::Escape);
    pump(2);
}

int DialogWorld::activeScene() const { return Scenes::activeScene().buildIndex; }

std::vector<std::string> DialogWorld::analytics(const std::string& event) const {
    std::vector<std::string> out;
    if (AnalyticsRecorder* r = Analytics::recorder())
        for (const AnalyticsEvent& e : r->events())
            if (e.name == event) out.push_back(e.value);
    return out;
}

int* DialogWorld::menuButtonBehind() {
    SceneObject* canvasObj = SceneObject::create("Menu Canvas");
    canvasObj->addComponent<ui::Canvas>();
    canvasObj->addComponent<ui::GraphicRaycaster>();
    SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
    SceneObject* b = ui::createElement("MenuButton", canvasObj, {0, 0}, {1280, 720});
    b->addComponent<ui::Image>();
    auto clicks = std::make_shared<int>(0);
    b->addComponent<ui::Button>()->onClick.addListener([clicks] { ++*clicks; });
    // Kept alive by the listener; the fixture's objects die with the engine.
    return clicks.get();
}

}  // namespace cc::test

#include "content/LevelSelectionScene.h"

#include "content/MainMenuScene.h"
#include "game/menu/LevelLockControl.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MenuAutopilot.h"
#include "game/menu/MenuSound.h"
#include "game/menu/MenuWidgets.h"
#include "framework/promo/SpotSetup.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::content {

namespace w = game::widgets;

namespace {
const Color& kButton = w::kOrangeButton;
const Color kLevel(0.2f, 0.6f, 0.9f, 1.0f);
const Color kStar(1.0f, 0.85f, 0.1f, 1.0f);

void levelButton(SceneObject* page, int level, float x) {
    ui::Image* bg = w::panel("Level" + std::to_string(level), page, {x, 0}, {190, 190}, kLevel);
    SceneObject* b = &bg->sceneObject();
    w::label("Text", b, {0, -10}, {180, 120}, std::to_string(level), 64);
    // Every star place shows an outline; an earned star covers its outline.
    for (int s = 0; s < 3; ++s)
        w::icon("StarOutline", b, {-55.0f + 55.0f * static_cast<float>(s), 70}, {46, 46}, "ui/star_empty",
                Color(1.0f, 1.0f, 1.0f, 0.9f));
    for (int s = 0; s < 3; ++s) w::icon("Star", b, {-55.0f + 55.0f * static_cast<float>(s), 70}, {46, 46}, "ui/star", kStar);
    // The lock dims the button and leaves its number readable.
    ui::Image* lock = w::panel("Lock", b, {0, 0}, {190, 190}, Color(0.1f, 0.1f, 0.15f, 0.55f));
    lock->raycastTarget = false;
    w::icon("LockIcon", &lock->sceneObject(), {60, -60}, {56, 56}, "ui/lock", Color(0.95f, 0.8f, 0.2f, 1.0f));
    auto* control = b->addComponent<game::LevelLockControl>();
    control->Lock = &lock->sceneObject();
    control->FirstLevel = level == 1;
    control->LevelToLoad = game::racescene::sceneName(level);
}
}  // namespace

void buildLevelSelectionScene() {
    SceneObject* cam = SceneObject::create("Main Camera");
    auto* camera = cam->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.25f, 0.65f, 0.85f, 1.0f);

    SceneObject* ui = w::screen("Canvas");
    w::pin(w::label("Title", ui, {0, -30}, {800, 80}, "Choose a level", 48), ui::Pin::Top);
    auto* selection = SceneObject::create("LevelSelection")->addComponent<game::LevelSelection>();
    selection->MainScene = kMainMenuSceneName;
    const int pages = kLevelCount / kLevelsPerPage;
    for (int p = 0; p < pages; ++p) {
        SceneObject* page = ui::createElement("Page" + std::to_string(p + 1), ui, {0, 0}, {1280, 400});
        for (int i = 0; i < kLevelsPerPage; ++i) levelButton(page, p * kLevelsPerPage + i + 1, -440.0f + 220.0f * i);
        selection->Page.push_back(page);
    }
    for (int l = 1; l <= kLevelCount; ++l) selection->LevelScenes.push_back(game::racescene::sceneName(l));
    Ref<game::LevelSelection> s(selection);
    // The page arrows in the bottom corners, clear of the level buttons on any screen.
    selection->NextButton = &w::pin(w::button("NextButton", ui, {-30, 30}, {160, 90}, ">", kButton, [s] {
        if (s) s->Next();
    }), ui::Pin::BottomRight)->sceneObject();
    w::pin(w::button("BackButton", ui, {30, 30}, {160, 90}, "<", kButton, [s] {
        if (s) s->Back();
    }), ui::Pin::BottomLeft);

    // The app spot between the page arrows, clear of the level buttons and of a top banner.
    promo::createAppSpot({ScreenAnchor::MiddleBottom});

    // Music, a pop for every press and a low "boop" for a level that is still locked.
    auto* sound = selection->sceneObject().addComponent<game::MenuSound>();
    sound->tapSound = [](SceneObject& pressed) -> std::string {
        for (Transform* t = &pressed.transform(); t; t = t->parent())
            if (auto* level = t->sceneObject().getComponent<game::LevelLockControl>())
                return level->Unlocked ? "buttonclick" : "locked";
        return {};
    };

    if (game::MenuAutopilot::enabled()) SceneObject::create("MenuAutopilot")->addComponent<game::MenuAutopilot>();
}

}  // namespace cc::content

/*
 * Handles three small interface actions: a home button drawn and tested in the same GUI pass, a
 * Back key that triggers the exit button on the same object, and a list entry that opens a store
 * page.
 */
#include "framework/promo/IconBackToMenu.h"

#include "platform/engine/App.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"

namespace cc {

namespace {
constexpr float kReferenceWidth = 1920.0f;
constexpr float kSide = 122.0f;
constexpr const char* kStorePage = "market://details?id=";
}  // namespace

Rect IconBackToMenu::buttonRect() const {
    const int W = Screen::width();
    const float ratio = static_cast<float>(W) / kReferenceWidth;
    // Sizes and offsets scale with the width alone, but the 10 pixels left of the centre do not.
    // On a 960-pixel-wide screen the ratio is 0.5, so x = 480 - 10 + 425 = 895, y = 105 and the
    // side is 61.
    return {static_cast<float>(W / 2 - 10) + xFactor_Android * ratio, yFactor_Android * ratio, kSide * ratio,
            kSide * ratio};
}

void IconBackToMenu::onGui() {
    ui::GUIStyle style = guiSkin.button;
    ui::GUIContent content(backtomenuTexture);
    content.tooltip = "home";
    if (ui::GUI::button(buttonRect(), content, style)) Scenes::load(HomeLevelNumber);
}

void appListExit::onEnable() {
    // Held only while the list is enabled; onDisable must release it.
    BackKey::claim(this, [] { return std::optional<int>(backkey::kSceneMenu); });
}

void appListExit::onDisable() { BackKey::release(this); }

void appListExit::onUpdate() {
    if (!BackKey::downFor(this)) return;
    if (ui::Button* b = sceneObject().getComponent<ui::Button>()) b->onClick.invoke();
}

void appListLoadGame::onClick(const std::string& app) {
    std::string id = app;
    // The sprite's name then has to be the store id itself.
    if (id.empty())
        if (const ui::Image* img = sceneObject().getComponent<ui::Image>(); img && img->sprite) id = img->sprite->name();
    // Neither source gave an id, so no page is opened.
    if (id.empty()) return;
    App::openURL(kStorePage + id);
}

}  // namespace cc

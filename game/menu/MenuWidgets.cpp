/*
 * Builds menu elements in layers: canvasRoot is the base of screen and overlay, while icon, button
 * and bar start from panel and add their own parts. Each builder returns the component a caller is
 * likely to adjust next, so calls can be chained through bestFit or pin. Decorative parts turn off
 * raycastTarget so that presses reach what lies behind them.
 */
#include "game/menu/MenuWidgets.h"

#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cc::game::widgets {

namespace {
SceneObject* canvasRoot(const std::string& name, int sortingOrder) {
    SceneObject* root = SceneObject::create(name);
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->uiScaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1280, 720);
    // Expand keeps the whole reference area visible: a 2400 x 1080 screen scales by 1.5, the
    // smaller of 1.875 and 1.5, giving a canvas of 1600 x 720 units.
    canvas->screenMatchMode = ui::ScreenMatchMode::Expand;
    canvas->sortingOrder = sortingOrder;
    root->addComponent<ui::GraphicRaycaster>();
    return root;
}
}  // namespace

SceneObject* screen(const std::string& name) {
    SceneObject* root = canvasRoot(name, 0);
    // A scene's own screen keeps what it pins to an edge beside the banner, not under it.
    root->getComponent<ui::Canvas>()->fitSafeArea = true;
    // Made without looking for an existing one, so a screen should be built before its overlays,
    // which do look.
    SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
    return root;
}

SceneObject* overlay(const std::string& name, int sortingOrder) {
    SceneObject* root = canvasRoot(name, sortingOrder);
    // The search includes inactive objects, so a switched-off event system also counts as present.
    if (!SceneObject::findObjectOfType<ui::EventSystem>(true))
        SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
    return root;
}

ui::Text* bestFit(ui::Text* text, int maxSize, int minSize) {
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = maxSize;
    text->resizeTextMinSize = minSize;
    text->fontSize = maxSize;
    return text;
}

void pinObject(SceneObject& element, ui::Pin pin) {
    // An element without a rect transform is left as it is.
    if (auto* rt = ui::rectTransformOf(element)) rt->pin(pin);
}

ui::Image* panel(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const Color& color) {
    auto* image = ui::createElement(name, parent, pos, size)->addComponent<ui::Image>();
    image->color = color;
    return image;
}

ui::Image* icon(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& sprite,
                const Color& tint) {
    ui::Image* image = panel(name, parent, pos, size, tint);
    image->sprite = Assets::load<Texture2D>(sprite);
    image->preserveAspect = true;
    // A press on the picture goes through to the plate or button under it.
    image->raycastTarget = false;
    return image;
}

ui::Text* label(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& text,
                int fontSize, const Color& color) {
    auto* t = ui::createElement(name, parent, pos, size)->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = ui::TextAnchor::MiddleCenter;
    // Keeps a caption from taking the press meant for its button.
    t->raycastTarget = false;
    return t;
}

ui::Button* button(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& caption,
                   const Color& color, std::function<void()> onClick) {
    ui::Image* bg = panel(name, parent, pos, size, color);
    auto* b = bg->sceneObject().addComponent<ui::Button>();
    // The caption box has the plate's full size and sits at its centre. The child's name matters:
    // LevelLockControl reads the level number from a child called "Text".
    label("Text", &bg->sceneObject(), {0, 0}, size, caption, 30);
    // An empty function adds no listener, so the caller can attach one later through the returned
    // button.
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

ui::Slider* bar(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const Color& fill) {
    ui::Image* back = panel(name, parent, pos, size, Color(0.1f, 0.1f, 0.2f, 0.6f));
    // Fill sits in an area stretched over the back plate, so it follows the plate's size; the dark
    // plate stays visible where the fill does not reach.
    SceneObject* area = ui::createElement("Fill Area", &back->sceneObject(), {0, 0}, size);
    ui::rectTransformOf(*area)->stretchToParent();
    ui::Image* f = panel("Fill", area, {0, 0}, size, fill);
    f->raycastTarget = false;
    ui::rectTransformOf(f->sceneObject())->stretchToParent();  // the slider moves its right edge
    auto* s = back->sceneObject().addComponent<ui::Slider>();
    // The slider lives on the back plate but moves the fill, so it has to be told which rect that
    // is.
    s->fillRect = ui::rectTransformOf(f->sceneObject());
    back->raycastTarget = false;  // shows a value, never takes a drag
    return s;
}

}  // namespace cc::game::widgets

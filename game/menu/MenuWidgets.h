#pragma once
// Builders of the plain widgets the menu screens are made of: panels, labels, buttons with a
// caption, filled bars. Positions are canvas units from the parent's centre, or from the point
// of the parent an element is pinned to.
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace cc {
class SceneObject;
}

namespace cc::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace cc::ui

namespace cc::game::widgets {

// The menus' button plates: deep enough that a white caption reads at least 4 to 1 on them.
inline const Color kOrangeButton(0.82f, 0.35f, 0.0f, 1.0f);
inline const Color kGreenButton(0.15f, 0.55f, 0.2f, 1.0f);
inline const Color kBlueButton(0.25f, 0.45f, 0.85f, 1.0f);

// A canvas laid out in at least 1280 x 720 units on every screen (wider or taller screens give
// it more room at the sides or top and bottom) with a ray caster, and the scene's event system.
// It fits the safe area: a banner along the top or bottom takes its strip off the canvas.
SceneObject* screen(const std::string& name);
// A canvas laid out as screen()'s, drawn and hit in front of canvases with a lower sorting
// order (a dialog over a menu); it makes the scene's event system only when there is none.
SceneObject* overlay(const std::string& name, int sortingOrder);
ui::Image* panel(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const Color& color);
// A picture from the asset tree ("ui/lock"); a plain rect of `tint` when the picture is missing.
ui::Image* icon(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& sprite,
                const Color& tint = Color::white());
ui::Text* label(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& text,
                int fontSize = 28, const Color& color = Color::white());
// A button with a centred caption in a child named "Text".
ui::Button* button(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& caption,
                   const Color& color, std::function<void()> onClick = {});
// Lets a text shrink from maxSize down to minSize to fit its box (long translations).
ui::Text* bestFit(ui::Text* text, int maxSize, int minSize);
// A bar from 0 to 1 that the player cannot drag.
ui::Slider* bar(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const Color& fill);

// Pins an element to a point of its parent: its position is then the offset of its own matching
// point from there (TopRight with (-20, -20): its top-right corner 20 units in from the corner).
void pinObject(SceneObject& element, ui::Pin pin);
template <class T>
T* pin(T* element, ui::Pin p) {
    if (element) pinObject(element->sceneObject(), p);
    return element;
}

}  // namespace cc::game::widgets

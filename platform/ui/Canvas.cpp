#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cc::ui {

float Canvas::scaleFactor() const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : w;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : h;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(w / rw, h / rh);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(w / rw, h / rh);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    const float logScale = (1.0f - m) * std::log2(w / rw) + m * std::log2(h / rh);
    return std::exp2(logScale);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->sceneObject().getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->sceneObject().getComponent<Canvas>()) root = c;
    return root;
}

ElementLayout Canvas::rootLayout() const {
    const float s = scaleFactor();
    ElementLayout l;
    l.rect = Rect(0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
    l.toScreen = Affine2D::scale({s, s});
    l.canvas = const_cast<Canvas*>(this);
    return l;
}

ElementLayout Canvas::screenLayout() {
    ElementLayout l;
    l.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return l;
}

void Canvas::onEnable() { UiSystem::get().addCanvas(this); }
void Canvas::onDisable() { UiSystem::get().removeCanvas(this); }

}  // namespace cc::ui

/*
 * Works out how a canvas maps to the screen: screenArea picks the pixels it may use, scaleFactor
 * derives pixels per unit from that area, and rootLayout combines both into a rectangle and a
 * transform. Enabling and disabling a canvas registers it with UiSystem and takes it out again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiSystem.h"

namespace cc::ui {

Rect Canvas::screenArea() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!fitSafeArea) return Rect(0, 0, w, h);
    const EdgeInsets in = safeAreaInsets();
    // y points up, so the area starts above the bottom inset. Insets taller than the screen give
    // height 0, not a negative one.
    return Rect(0, in.bottom, w, std::max(0.0f, h - in.top - in.bottom));
}

float Canvas::scaleFactor() const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    // Scaled to the area it lays out in, so a canvas squeezed beside a banner still holds its
    // reference layout.
    const Rect area = screenArea();
    // At least 1 pixel, so an empty area cannot make the ratios zero or their logarithms infinite.
    const float w = std::max(1.0f, area.width);
    const float h = std::max(1.0f, area.height);
    // A reference side of 0 or less is replaced by the actual size, giving that axis the ratio 1.
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : w;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : h;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(w / rw, h / rh);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(w / rw, h / rh);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 with
    // m = 0.5 give 1 and -1, so 0, and a scale of 1.
    const float logScale = (1.0f - m) * std::log2(w / rw) + m * std::log2(h / rh);
    return std::exp2(logScale);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->sceneObject().getComponent<Canvas>()) return false;
    return true;
}

// Walks on to the top instead of stopping at the first canvas found, so the outermost one wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->sceneObject().getComponent<Canvas>()) root = c;
    return root;
}

ElementLayout Canvas::rootLayout() const {
    const float s = scaleFactor();
    const Rect area = screenArea();
    ElementLayout l;
    l.rect = Rect(0, 0, area.width / s, area.height / s);
    // Scale applies first, then the offset, which is already in pixels and must not be scaled.
    l.toScreen = Affine2D::translation({area.x, area.y}) * Affine2D::scale({s, s});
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

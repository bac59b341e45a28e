/*
 * Maps a pointer position to a value between two limits and shows that value through the anchors
 * of a fill and a handle. A press or drag becomes a fraction of the track in setFromPointer, then
 * a value through setNormalizedValue and setValue. Redrawing happens on each set, and listeners
 * hear only of real changes.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace cc::ui {

float Slider::clampValue(float v) const {
    // The limits may be given in either order; a value that isn't finite falls back to the lower
    // one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float old = value_;
    setValueWithoutNotify(v);
    if (value_ != old) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by.
    if (maxValue == minValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float n) { setValue(Mathf::Lerp(minValue, maxValue, n)); }

bool Slider::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::Drag || type == EventTriggerType::InitializePotentialDrag ||
           Selectable::handlesPointer(type);
}

void Slider::onPointerEvent(EventTriggerType type, PointerEventData& data) {
    Selectable::onPointerEvent(type, data);
    if (!isInteractable()) return;
    // Press and drag are treated alike: the value jumps to the pointer, so no grab offset or drag
    // state is kept.
    if (type == EventTriggerType::PointerDown || type == EventTriggerType::Drag) setFromPointer(data.position);
}

void Slider::setFromPointer(Vector2 p) {
    // The handle travels over its parent's rect when there is one, else over the slider's.
    const RectTransform* area = nullptr;
    if (auto* h = handleRect.get(); h && h->transform().parent()) area = rectTransformOf(h->transform().parent()->sceneObject());
    if (!area) area = sceneObject().getComponent<RectTransform>();
    if (!area) return;
    const ElementLayout l = area->layout();
    Affine2D inv;
    // A transform that can't be inverted, such as one scaled to zero, leaves the value as it was.
    if (!l.toScreen.invert(inv)) return;
    const Vector2 q = inv.apply(p);
    const Rect& r = l.rect;
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // On a rect from -100 to 100, q.x = 50 gives 150 / 200 = 0.75, which the flip below turns into
    // 0.25 for RightToLeft. An area without length gives 0.
    float n = horizontal ? (r.width > 0 ? (q.x - r.xMin()) / r.width : 0) : (r.height > 0 ? (q.y - r.yMin()) / r.height : 0);
    n = Mathf::Clamp01(n);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    if (auto* f = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // The fill grows from the end where the value is lowest: n = 0.3 spans 0..0.3, or 0.7..1
        // when reversed.
        if (reversed) mn[axis] = 1.0f - n;
        else mx[axis] = n;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (auto* h = handleRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Both anchors meet at one point along the axis, so the handle moves with the value
        // without being stretched by it.
        mn[axis] = mx[axis] = reversed ? 1.0f - n : n;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

}  // namespace cc::ui

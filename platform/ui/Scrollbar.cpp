/*
 * Turns presses and drags along a track into a value from 0 to 1, and shows value and size by
 * setting the handle's anchors. Pointer positions become track fractions in trackPosition, which
 * onPointerEvent compares with the handle's span. Value changes pass through
 * setValueWithoutNotify, which limits and snaps them and then redraws; setValue adds the event.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace cc::ui {

int Scrollbar::axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
}
bool Scrollbar::reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::setValueWithoutNotify(float v) {
    if (!std::isfinite(v)) v = 0;
    v = Mathf::Clamp01(v);
    // Snaps to evenly spaced stops that include both ends. Five steps turn 0.6 into round(2.4) / 4
    // = 0.5; a count of 0 or 1 leaves the value continuous.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    value_ = v;
    updateVisuals();
}

void Scrollbar::setValue(float v) {
    const float old = value_;
    setValueWithoutNotify(v);
    // Compared after snapping, so a move within the same step stays silent.
    if (value_ != old) onValueChanged.invoke(value_);
}

void Scrollbar::setSize(float s) {
    size_ = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const int a = axis();
    // The handle's low end travels over what its length leaves free. Value 0.25 and size 0.2 give
    // 0.2..0.4, or 0.6..0.8 when reversed.
    float lo = value_ * (1.0f - size_);
    if (reversed()) lo = 1.0f - size_ - lo;
    Vector2 mn{0, 0}, mx{1, 1};
    mn[a] = lo;
    mx[a] = lo + size_;
    h->anchorMin = mn;
    h->anchorMax = mx;
}

// The track is the handle's parent rect, or the bar's own when there is none. t is not clamped, so
// a pointer past an end gives a value outside 0..1.
bool Scrollbar::trackPosition(Vector2 screen, float& t) const {
    const RectTransform* track = nullptr;
    if (auto* h = handleRect.get(); h && h->transform().parent()) track = rectTransformOf(h->transform().parent()->sceneObject());
    if (!track) track = sceneObject().getComponent<RectTransform>();
    if (!track) return false;
    const ElementLayout l = track->layout();
    Affine2D inv;
    if (!l.toScreen.invert(inv)) return false;
    const Vector2 q = inv.apply(screen);
    const int a = axis();
    const float len = a == 0 ? l.rect.width : l.rect.height;
    if (len <= 0) return false;
    t = (q[a] - (a == 0 ? l.rect.xMin() : l.rect.yMin())) / len;
    if (reversed()) t = 1.0f - t;
    return true;
}

bool Scrollbar::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::BeginDrag || type == EventTriggerType::Drag || type == EventTriggerType::EndDrag ||
           type == EventTriggerType::InitializePotentialDrag || Selectable::handlesPointer(type);
}

void Scrollbar::onPointerEvent(EventTriggerType type, PointerEventData& data) {
    // The base class runs first, so a release clears the pressed state even when the bar no longer
    // takes input.
    Selectable::onPointerEvent(type, data);
    if (!isInteractable()) return;
    float t = 0;
    const float start = value_ * (1.0f - size_);
    switch (type) {
        case EventTriggerType::PointerDown:
            // Beside the handle: a page towards the press.
            if (trackPosition(data.position, t) && (t < start || t > start + size_))
                setValue(value_ + (t < start ? -size_ : size_));
            break;
        case EventTriggerType::BeginDrag:
            if (trackPosition(data.pressPosition, t)) {
                // Keeps the grabbed spot under the finger; a press outside the handle counts as
                // its nearest end.
                grabOffset_ = Mathf::Clamp(t - start, 0.0f, size_);
                dragging_ = true;
            }
            break;
        case EventTriggerType::Drag:
            // A handle as long as the track has nowhere to go, and the division would be by zero.
            // With size 0.2 and a grab offset of 0.1, t = 0.5 gives 0.4 / 0.8 = 0.5.
            if (dragging_ && trackPosition(data.position, t) && size_ < 1.0f)
                setValue((t - grabOffset_) / (1.0f - size_));
            break;
        case EventTriggerType::EndDrag: dragging_ = false; break;
        default: break;
    }
}

}  // namespace cc::ui

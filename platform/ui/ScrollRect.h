#pragma once
// Scrolls its content inside a viewport by dragging. Released with speed, the content glides
// on and slows down by decelerationRate per second (inertia); Elastic content beyond the edges
// springs back, Clamped content never leaves them. Works on unscaled time, so lists scroll in
// paused menus.
#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerReceiver {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this element's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;
    // Optional bars kept in step with the content (size = visible share, value = position).
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    Vector2 velocity{0, 0};  // canvas units per second
    bool isDragging() const { return dragging_; }

    // 0 = left/bottom edge shown, 1 = right/top edge shown.
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float v) { setNormalizedPosition({normalizedPosition().x, v}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float v) { setNormalizedPosition({v, normalizedPosition().y}); }
    void stopMovement() { velocity = Vector2(0); }

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void onLateUpdate() override;

private:
    RectTransform* view() const;
    bool localPoint(Vector2 screen, Vector2& out) const;
    // Content and view bounds in the view's local units.
    bool bounds(Rect& contentBounds, Rect& viewBounds) const;
    // How far the content must move (in view units) to sit inside the edges.
    Vector2 offset(Vector2 extraDelta) const;
    void setContentPosition(Vector2 p);
    void syncScrollbars();

    bool dragging_ = false;
    Vector2 pointerStart_{0};
    Vector2 contentStart_{0};
    Vector2 prevPosition_{0};
    bool havePrev_ = false;
};

}  // namespace cc::ui

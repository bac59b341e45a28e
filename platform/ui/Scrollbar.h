#pragma once
// A bar with a handle whose length is `size` (the visible share) and whose place is `value`
// (0..1). Dragging the handle moves the value; a press beside the handle pages towards it.
// A scroll rect linked to it keeps the two in step.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;  // 0: continuous
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);
    bool isDragging() const { return dragging_; }

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void onEnable() override { updateVisuals(); }

private:
    int axis() const;
    bool reversed() const;
    // Pointer position along the track, 0..1 of the track's length.
    bool trackPosition(Vector2 screen, float& t) const;
    void updateVisuals();
    float value_ = 0.0f;
    float size_ = 0.2f;
    bool dragging_ = false;
    float grabOffset_ = 0.0f;  // where on the handle the drag began, in track units
};

}  // namespace cc::ui

#pragma once
// A value between minValue and maxValue set by pressing or dragging along the control; the
// fill and handle rects follow the value. Setting the value notifies onValueChanged when it
// changes (setValueWithoutNotify does not).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
    bool useDragThreshold() const override { return false; }
    void onEnable() override { updateVisuals(); }

private:
    float clampValue(float v) const;
    void setFromPointer(Vector2 screenPoint);
    void updateVisuals();
    float value_ = 0.0f;
};

}  // namespace cc::ui

#pragma once
// A control that calls its onClick listeners when a press and release land on it.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
};

}  // namespace cc::ui

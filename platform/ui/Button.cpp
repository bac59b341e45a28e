/*
 * Adds the click to what Selectable handles and passes the other pointer events on to it.
 */
#include "platform/ui/Button.h"

namespace cc::ui {

bool Button::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || Selectable::handlesPointer(type);
}

void Button::onPointerEvent(EventTriggerType type, PointerEventData& data) {
    if (type == EventTriggerType::PointerClick) {
        // A click on a disabled or non-interactable button ends here without reaching the
        // listeners or Selectable.
        if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
        return;
    }
    Selectable::onPointerEvent(type, data);
}

}  // namespace cc::ui

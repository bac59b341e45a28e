#pragma once
// Calls listeners for chosen pointer events on its element (pointer down, up, click, drag...).
// It receives every pointer event of its element, so it also holds the press and the drag.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace cc::ui {

class EventTrigger : public Component, public PointerReceiver {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds a listener to the entry of `type` (creating the entry).
    void addListener(EventTriggerType type, UiEvent<PointerEventData&>::Listener l);

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
};

}  // namespace cc::ui

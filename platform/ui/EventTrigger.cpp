#include "platform/ui/EventTrigger.h"

namespace cc::ui {

void EventTrigger::addListener(EventTriggerType type, UiEvent<PointerEventData&>::Listener l) {
    for (auto& e : triggers)
        if (e.eventID == type) {
            e.callback.addListener(std::move(l));
            return;
        }
    triggers.push_back({type, {}});
    triggers.back().callback.addListener(std::move(l));
}

// A trigger takes every pointer event of its element, with or without an entry for it, so a
// pointer-up entry works alone and the element keeps the pointer from the objects above it.
bool EventTrigger::handlesPointer(EventTriggerType) const { return true; }

void EventTrigger::onPointerEvent(EventTriggerType type, PointerEventData& data) {
    // Entries may be added by a listener, and a listener may destroy the trigger: iterate by
    // index over a stable count and stop once it is gone.
    const Ref<EventTrigger> self(this);
    const size_t n = triggers.size();
    for (size_t i = 0; self && i < n && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.invoke(data);
}

}  // namespace cc::ui

#pragma once
// What the event system tells the elements it hits: pointer data and the receiver interface
// that buttons, sliders, scroll rects and event triggers implement.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cc {
class SceneObject;
}

namespace cc::ui {

enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected,
    Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel
};

struct PointerEventData {
    int pointerId = 0;        // finger id, or -1 for the mouse
    Vector2 position{0};      // screen pixels, origin bottom-left
    Vector2 delta{0};         // since the last event
    Vector2 pressPosition{0};
    Ref<SceneObject> pointerPress;   // the object that took the press
    Ref<SceneObject> pointerDrag;    // the object that takes the drag
    Ref<SceneObject> pointerCurrentRaycast;  // what is under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
    float clickTime = 0;
    int clickCount = 0;
};

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual bool handlesPointer(EventTriggerType type) const = 0;
    virtual void onPointerEvent(EventTriggerType type, PointerEventData& data) = 0;
    // False for controls that follow the pointer at once (sliders).
    virtual bool useDragThreshold() const { return true; }
};

}  // namespace cc::ui

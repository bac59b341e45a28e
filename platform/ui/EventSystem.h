#pragma once
// Turns touches (or, without touches, the mouse) into pointer events for the retained
// toolkit. Each frame, in its update, it ray casts every pointer that went down, moved or up:
// the front-most ray cast target in draw order takes the pointer; the event goes to the first
// object from that target up its parents that handles it. A press and release over the same
// handler is a click; moving past the drag threshold starts a drag (which cancels the click
// when another object takes the drag, as a scroll list under a button does).
// One event system per scene; the first enabled one is current and the only one that works.
#include <map>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

namespace cc::ui {

class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;

    static EventSystem* current();

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(SceneObject* obj) { selected_ = obj; }
    // Whether a pointer (finger id, or -1 for the mouse) is over a ray cast target now.
    bool isPointerOverGameObject(int pointerId = -1) const;

    // The object under a screen point that the event system would hit (front-most target).
    static SceneObject* raycastTop(Vector2 screenPoint);
    // The first object from `start` up its parents with an enabled receiver for `type`.
    static SceneObject* findHandler(SceneObject* start, EventTriggerType type);
    // Sends `type` to every enabled receiver for it on `target`; false when none took it.
    static bool execute(SceneObject* target, EventTriggerType type, PointerEventData& data);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct Pointer {
        PointerEventData data;
        bool active = false;
    };
    void press(Pointer& p, Vector2 pos);
    void move(Pointer& p, Vector2 pos);
    void release(Pointer& p, Vector2 pos);
    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
};

}  // namespace cc::ui

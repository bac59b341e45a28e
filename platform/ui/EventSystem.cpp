/*
 * Turns touch and mouse samples into pointer events. onUpdate feeds each sample to press, move or
 * release, which find their targets with raycastTop and findHandler and deliver through execute.
 * What a pointer pressed and what it may drag is kept in its PointerEventData from press to
 * release, so those calls must come in that order. Handlers may destroy objects at any delivery,
 * so targets are held by Ref and tested again before use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Slots.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace cc::ui {

namespace {
// Enabled systems in the order they were enabled, shared through the current Slots. The front one
// is current; when it is disabled, the next takes over.
struct EventSystems {
    std::vector<EventSystem*> enabled;
};
constexpr int kMouseId = -1;
}  // namespace

EventSystem* EventSystem::current() {
    auto& s = Slots::current().get<EventSystems>();
    return s.enabled.empty() ? nullptr : s.enabled.front();
}

void EventSystem::onEnable() {
    auto& v = Slots::current().get<EventSystems>().enabled;
    // Enabling twice must not add a second entry.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void EventSystem::onDisable() {
    std::erase(Slots::current().get<EventSystems>().enabled, this);
    // Presses in progress are dropped without a PointerUp or EndDrag.
    pointers_.clear();
}

SceneObject* EventSystem::raycastTop(Vector2 screenPoint) {
    auto hits = UiSystem::get().raycastAll(screenPoint);
    return hits.empty() ? nullptr : &hits.front().graphic->sceneObject();
}

// Asks about the position now and ignores what the pointer pressed earlier. A finger that is not
// among the current touches is over nothing.
bool EventSystem::isPointerOverGameObject(int pointerId) const {
    Vector2 pos = Input::mousePosition();
    if (pointerId != kMouseId) {
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId) {
                pos = t.position;
                found = true;
            }
        if (!found) return false;
    }
    return raycastTop(pos) != nullptr;
}

SceneObject* EventSystem::findHandler(SceneObject* start, EventTriggerType type) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        SceneObject& o = t->sceneObject();
        // An inactive object is passed over, but the search goes on with its parents.
        if (!o.activeInHierarchy()) continue;
        for (const auto& c : o.components()) {
            auto* r = dynamic_cast<PointerReceiver*>(c.get());
            if (r && c->enabled() && r->handlesPointer(type)) return &o;
        }
    }
    return nullptr;
}

bool EventSystem::execute(SceneObject* target, EventTriggerType type, PointerEventData& data) {
    if (!target || !target->activeInHierarchy()) return false;
    // Becomes null if a handler destroys the target, which stops the remaining deliveries.
    Ref<SceneObject> guard(target);
    // Receivers may destroy components or the object: collect first, re-check as we go.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && c->enabled() && r->handlesPointer(type))
            receivers.emplace_back(c.get());
    for (auto& ref : receivers) {
        Component* c = ref.get();
        // An earlier receiver may have destroyed or disabled this one, or destroyed the whole
        // object.
        if (!c || !guard || !c->enabled()) continue;
        dynamic_cast<PointerReceiver*>(c)->onPointerEvent(type, data);
    }
    // Tells whether receivers were found at the start, even if some were then skipped.
    return !receivers.empty();
}

// Finds the down, click and drag targets before sending anything, so a PointerDown handler that
// changes the scene cannot change who gets the rest of the press.
void EventSystem::press(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    d.position = pos;
    d.delta = Vector2(0);
    d.pressPosition = pos;
    d.dragging = false;
    d.eligibleForClick = true;
    // Handlers may destroy objects at once: hold everything by Ref across the calls.
    const Ref<SceneObject> hit(raycastTop(pos));
    d.pointerCurrentRaycast = hit;
    const Ref<SceneObject> down(findHandler(hit.get(), EventTriggerType::PointerDown));
    const Ref<SceneObject> click(findHandler(hit.get(), EventTriggerType::PointerClick));
    SceneObject* dragObj = findHandler(hit.get(), EventTriggerType::Drag);
    // A receiver that takes just BeginDrag can still own the drag.
    if (!dragObj) dragObj = findHandler(hit.get(), EventTriggerType::BeginDrag);
    const Ref<SceneObject> drag(dragObj);
    if (down) execute(down.get(), EventTriggerType::PointerDown, d);
    // Without a pointer-down receiver, the click receiver holds the press.
    d.pointerPress = down ? down : click;
    d.pointerDrag = drag;
    if (drag) execute(drag.get(), EventTriggerType::InitializePotentialDrag, d);
    // Pressing anything other than the selected object clears the selection, and so does pressing
    // empty space.
    if (selected_ && selected_.get() != d.pointerPress.get()) selected_ = nullptr;
    p.active = true;
}

void EventSystem::move(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    // The delta needs the old position, so it is taken before the position is overwritten.
    d.delta = pos - d.position;
    d.position = pos;
    SceneObject* drag = d.pointerDrag.get();
    // With no drag target the press stays as it is, and the pointer may wander and still click.
    if (!drag) return;
    if (!d.dragging) {
        // One receiver on the drag object that declines the threshold turns it off for the whole
        // object.
        bool threshold = true;
        for (const auto& c : drag->components())
            if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && !r->useDragThreshold()) threshold = false;
        const float moved = glm::length(pos - d.pressPosition);
        // Measured from the press point, not the last sample, so slow movement adds up. With a
        // threshold of 10, 9 pixels wait and 10 start the drag.
        if (threshold && moved < static_cast<float>(pixelDragThreshold)) return;
        d.dragging = true;
        execute(drag, EventTriggerType::BeginDrag, d);
        // When the pressed object is itself the drag target, it keeps the press and can still be
        // clicked after the drag.
        if (d.pointerPress && d.pointerPress.get() != drag) {
            // The drag takes the pointer from the pressed control: it gets its release, no click.
            execute(d.pointerPress.get(), EventTriggerType::PointerUp, d);
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    // Read again, since the BeginDrag or PointerUp handlers may have destroyed the drag target.
    if (d.pointerDrag) execute(d.pointerDrag.get(), EventTriggerType::Drag, d);
}

void EventSystem::release(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    // The last stretch of movement counts too: it can start a drag, and so cancel the click,
    // before the release is judged.
    if (pos != d.position) move(p, pos);
    d.position = pos;
    const Ref<SceneObject> hit(raycastTop(pos));
    d.pointerCurrentRaycast = hit;
    // Click and drop targets are looked up before PointerUp is sent, so its handlers cannot shift
    // them.
    const Ref<SceneObject> clickTarget(findHandler(hit.get(), EventTriggerType::PointerClick));
    const Ref<SceneObject> drop(d.dragging ? findHandler(hit.get(), EventTriggerType::Drop) : nullptr);
    if (const Ref<SceneObject> press = d.pointerPress) {
        execute(press.get(), EventTriggerType::PointerUp, d);
        // PointerUp may have destroyed the pressed object, hence the second test of press.
        // Releasing over another handler gives no click.
        if (d.eligibleForClick && press && clickTarget && press.get() == clickTarget.get()) {
            d.clickTime = Time::unscaledTime();
            ++d.clickCount;
            execute(clickTarget.get(), EventTriggerType::PointerClick, d);
        }
    }
    if (d.dragging) {
        // Drop comes before EndDrag, so the receiving object acts while the drag is still in
        // progress.
        if (drop) execute(drop.get(), EventTriggerType::Drop, d);
        if (d.pointerDrag) execute(d.pointerDrag.get(), EventTriggerType::EndDrag, d);
    }
    // Cleared after the last event, because the handlers above can still read these fields.
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    p.active = false;
}

void EventSystem::onUpdate() {
    if (current() != this) return;
    bool anyTouch = Input::touchCount() > 0;
    // A finger still held counts even when no touch is reported this frame, which keeps the mouse
    // branch from running in the middle of a touch.
    for (const auto& [id, p] : pointers_)
        if (id != kMouseId && p.active) anyTouch = true;
    if (anyTouch) {
        for (const Touch& t : Input::touches()) {
            Pointer& p = pointers_[t.fingerId];
            p.data.pointerId = t.fingerId;
            switch (t.phase) {
                case TouchPhase::Began: press(p, t.position); break;
                case TouchPhase::Moved:
                    if (p.active) move(p, t.position);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    // A touch that began and ended between two samples still taps.
                    if (!p.active) press(p, t.position);
                    // Canceled touches take this path as well, so their pressed object gets its
                    // PointerUp.
                    release(p, t.position);
                    break;
                case TouchPhase::Stationary: break;
            }
        }
        // Runs after the loop, as the loop holds references into the map. It drops finished
        // fingers and entries made by touches that were never pressed here.
        std::erase_if(pointers_, [](const auto& kv) { return !kv.second.active; });
        return;
    }
    Pointer& m = pointers_[kMouseId];
    m.data.pointerId = kMouseId;
    const Vector2 pos = Input::mousePosition();
    if (Input::getMouseButtonDown(0)) press(m, pos);
    else if (m.active && Input::getMouseButton(0) && pos != m.data.position) move(m, pos);
    // A separate test, not an else, so a button pressed and released within one frame still
    // clicks.
    if (Input::getMouseButtonUp(0) && m.active) release(m, pos);
}

}  // namespace cc::ui

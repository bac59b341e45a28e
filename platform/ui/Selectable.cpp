/*
 * Tracks whether a control is held and tints its graphic to match. Pointer events only change the
 * pressed flag and the selection; the late update picks the colour from the current state, so a
 * change of interactable, here or in a group, shows without any event.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace cc::ui {

bool Selectable::isInteractable() const { return interactable && groupStateOf(sceneObject()).interactable; }

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return sceneObject().getComponent<Graphic>();
}

bool Selectable::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp;
}

void Selectable::onPointerEvent(EventTriggerType type, PointerEventData&) {
    if (type == EventTriggerType::PointerDown && isInteractable()) {
        pressed_ = true;
        if (auto* es = EventSystem::current()) es->setSelectedGameObject(&sceneObject());
    } else if (type == EventTriggerType::PointerUp) {
        pressed_ = false;
    }
}

void Selectable::onLateUpdate() {
    Graphic* g = graphic();
    if (!g) return;
    // Disabled wins over pressed. The multiplier scales only red, green and blue, leaving alpha as
    // the block gives it.
    Color c = !isInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    c.r *= colors.colorMultiplier;
    c.g *= colors.colorMultiplier;
    c.b *= colors.colorMultiplier;
    g->stateTint = c;
}

}  // namespace cc::ui

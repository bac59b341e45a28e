/*
 * Puts a text at the car's screen point once, then eases it towards its counter every frame. Move
 * has to run first, since onUpdate does nothing until both rects are set.
 */
#include "game/pickups/DaveDevudiTextTranslate.h"

#include "platform/core/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace cc::game {

void DaveDevudiTextTranslate::Move(Transform* targetobj, Transform* car) {
    if (SceneObject* canvas = SceneObject::find("Canvas")) transform().setParent(&canvas->transform(), false);
    thisrect = getComponent<ui::RectTransform>();
    if (!thisrect) thisrect = sceneObject().addComponent<ui::RectTransform>();
    target = targetobj ? &targetobj->sceneObject() : nullptr;
    targetrect = targetobj ? targetobj->sceneObject().getComponent<ui::RectTransform>() : nullptr;
    if (targetrect) {
        // Anchored positions are measured from the anchors, so both rects need the same ones for
        // the difference in onUpdate to be meaningful.
        thisrect->anchorMin = targetrect->anchorMin;
        thisrect->anchorMax = targetrect->anchorMax;
    }
    if (car) {
        if (Camera* cam = Camera::main()) {
            Vector3 p = cam->worldToScreenPoint(car->position());
            thisrect->setScreenPosition(Vector2(p.x, p.y));
        }
    }
    transform().setLocalRotation(Quaternion(1, 0, 0, 0));
}

void DaveDevudiTextTranslate::onUpdate() {
    if (!thisrect || !targetrect) return;
    // At speed 30 a frame of 1/60 s covers half the remaining gap; from 1/30 s on, the clamp lands
    // it exactly.
    const float t = Mathf::Clamp01(Time::deltaTime() * speed);
    thisrect->anchoredPosition += (targetrect->anchoredPosition - thisrect->anchoredPosition) * t;
}

}  // namespace cc::game

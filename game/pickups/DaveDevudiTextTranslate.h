#pragma once
// Glides a flying text from where the car is on screen to a counter of the display.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class RectTransform;
}

namespace cc::game {

class DaveDevudiTextTranslate : public Component {
public:
    Ref<SceneObject> target;
    float speed = 30.0f;
    float damping = 6.0f;  // kept for the scenes that set it; the glide is linear
    Ref<ui::RectTransform> thisrect;
    Ref<ui::RectTransform> targetrect;

    // Moves this text under "Canvas", onto the car's screen position, and aims it at the anchor.
    void Move(Transform* targetobj, Transform* car);
    void onUpdate() override;
};

}  // namespace cc::game

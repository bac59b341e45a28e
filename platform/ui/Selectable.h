#pragma once
// Base of the controls that take input (buttons, sliders): the interactable switch (together
// with the canvas groups above), the pressed state and the colour tint of its target graphic.
#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

namespace cc::ui {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component, public PointerReceiver {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the graphic on the same object
    ColorBlock colors;

    // Its own switch and every canvas group above it allow input.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    bool handlesPointer(EventTriggerType type) const override;
    void onPointerEvent(EventTriggerType type, PointerEventData& data) override;
    void onLateUpdate() override;
    void onDisable() override { pressed_ = false; }

protected:
    Graphic* graphic() const;
    bool pressed_ = false;
};

}  // namespace cc::ui

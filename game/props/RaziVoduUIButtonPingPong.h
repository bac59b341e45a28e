#pragma once
// Makes a button breathe: while `animate`, its scale swings between `StartSize` and `EndSize`
// and back, `timemultiplier` swings a second.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class RectTransform;
}

namespace cc::game {

class RaziVoduUIButtonPingPong : public Component {
public:
    Vector2 StartSize{1.0f, 1.0f};
    Vector2 EndSize{1.1f, 1.1f};
    bool animate = true;
    Ref<ui::RectTransform> recttoanimate;
    float timemultiplier = 1.0f;

    void onUpdate() override;
};

}  // namespace cc::game

#pragma once
// Moves a car's centre-of-mass point: a slider shifts it along the car (kept within a metre
// beyond the ComStart..ComEnd span, so a held slider cannot carry it away), and SetActive()
// sends it to ComEnd and back to ComStart once.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

enum class Movement { forward = 0, backward = 1, none = 2 };

class RaziVoduComManipulator : public Component {
public:
    Ref<SceneObject> COM;
    Vector3 ComStart{0.0f};
    Vector3 ComEnd{0.0f};
    float movemultiplier = 1.0f;
    Movement currentmovment = Movement::none;
    bool useslider = false;
    float offsetslider = 0.0f;  // the slider's value
    // How far past the span the slider may push the point, metres.
    float sliderReach = 1.0f;

    void SetActive();
    void onUpdate() override;
};

}  // namespace cc::game

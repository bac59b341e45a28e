#pragma once
// Blends its object from a start position towards an end (or a moving end transform).
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class LerpTransform : public Component {
public:
    Vector3 StartPosition{0.0f};
    Vector3 EndPosition{0.0f};
    Ref<SceneObject> EndTransform;
    float LerpSpeed = 1.0f;
    bool lerp = false;

    void onUpdate() override;
};

}  // namespace cc::game

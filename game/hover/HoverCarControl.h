#pragma once
// Keeps the hover car floating: below `minimumposition`, every hover point casts a ray down and
// pushes the body up the harder the nearer the ground is.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

namespace cc {
class Rigidbody;
}

namespace cc::game {

class HoverCarControl : public Component {
public:
    Ref<Rigidbody> m_body;
    float m_hoverForce = 9.0f;
    float m_StabilizedHoverHeight = 2.0f;
    std::vector<Ref<SceneObject>> hoverPoints;
    uint32_t m_layerMask = LayerMask::Everything;
    float minimumposition = 3.0f;
    float multiplier = 1.0f;
    float m_deadZone = 0.1f;  // kept for the scene settings; nothing reads it

    void onCreate() override;
    void onFixedUpdate() override;
};

}  // namespace cc::game

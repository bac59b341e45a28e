#pragma once
// On a collision, a splash (a copy of `splash`) rises at the first contact point, turned onto
// the contact's normal, and the follow camera turns to watch it.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class FollowCamera;
}

namespace cc::game {

class WaterSplash : public Component {
public:
    Ref<SceneObject> splash;
    Ref<FollowCamera> FollowScript;

    void onCollisionEnter(const Collision& c) override;
};

}  // namespace cc::game

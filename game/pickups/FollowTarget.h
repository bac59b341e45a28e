#pragma once
// Turns its object to look at a target after every per-frame update (the direction arrow).
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class FollowTarget : public Component {
public:
    Ref<SceneObject> target;
    void onLateUpdate() override;
};

}  // namespace cc::game

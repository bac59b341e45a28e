#pragma once
// Makes `Total` copies of `obj` at once when it starts (with no wait set), then removes itself.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class Cloner : public Component {
public:
    Ref<SceneObject> obj;
    float waitTime = 0.0f;
    int Total = 0;
    float timer = 0.0f;

    void onStart() override;
};

}  // namespace cc::game

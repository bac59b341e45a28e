#pragma once
// Removes its object waitTime seconds (game time) after it starts.
#include "platform/engine/Component.h"

namespace cc::game {

class DestroyAfterTime : public Component {
public:
    float waitTime = 1;
    void onStart() override { destroy(&sceneObject(), waitTime); }
};

}  // namespace cc::game

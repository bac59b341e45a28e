#pragma once
// A falling box: where it lands on the ground (an object tagged "Ground") it turns into a copy
// of ItemToSpawn, once, however many of its contacts reach the ground in that step.
#include "platform/engine/Component.h"

namespace cc::game {

class RaziVoduBoxToItem : public Component {
public:
    Ref<SceneObject> ItemToSpawn;
    void onCollisionEnter(const Collision& c) override;

private:
    bool landed_ = false;
};

}  // namespace cc::game

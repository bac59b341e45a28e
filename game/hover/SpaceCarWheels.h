#pragma once
// Turns the hover car's wheels with the run's speed and steering.
#include <vector>

#include "platform/engine/Component.h"

namespace cc::spaceracer {
class RunPlayer;
}

namespace cc::game {

class SpaceCarWheels : public Component {
public:
    std::vector<Ref<SceneObject>> LeftWheels;
    std::vector<Ref<SceneObject>> RightWheels;
    Ref<spaceracer::RunPlayer> playercontrol;

    void onUpdate() override;
};

}  // namespace cc::game

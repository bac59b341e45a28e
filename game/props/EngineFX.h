#pragma once
// The exhaust flames: at start every child whose name contains "EngineEffect" is a flame, set
// to `StartScale` long. A fast car (speed reading 25 and up) that is not under the player's
// control (a boost or a jump pad drives it) flickers long flames; otherwise they shrink back
// towards `StartScale` as the speed drops. A car at a standstill shows its idle flame, without
// dividing by its zero speed. The flicker's noise offset comes from the engine's stream for
// looks, so it follows the seed alone.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class CarController;
}

namespace cc::game {

class EngineFX : public Component {
public:
    std::vector<Ref<SceneObject>> Engines;
    Ref<CarController> car;
    float StartScale = 1.0f;
    float MaxScale = 0.05f;
    float Divider = 10.0f;
    int random = 0;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace cc::game

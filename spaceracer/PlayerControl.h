#pragma once
// The space-racer craft: a RunPlayer whose input may come from the stored "input" choice.
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

class PlayerControl : public RunPlayer {
public:
    bool storedInputSteer = false;
    // Without storedInputSteer a desktop steers with the horizontal axis and a phone with its
    // input mode; with it, only a stored "keyboard" means the axis.
    float GetSteerInput() override;
};

}  // namespace cc::spaceracer

#pragma once
// The hover car's player control: the run's player (steering, roll, the sweep ahead, crashes,
// power-ups), with the car's own input rule: a stored "keyboard" (or no stored choice on a
// desktop) steers with the arrow keys, otherwise the input mode decides (tilt or screen halves).
#include "spaceracer/RunPlayer.h"

namespace cc::game {

class HoverRacePlayerControl : public spaceracer::RunPlayer {};

}  // namespace cc::game

#pragma once
// The sound of a race level: the speaker voice, the ambience, the horn and the countdown beeps,
// each on its own audio source, and the clips the level controller plays on them.
namespace cc::game {
class DaveDevudiLevelControl;
}

namespace cc::content {

void buildRaceLevelSound(game::DaveDevudiLevelControl& level);

}  // namespace cc::content

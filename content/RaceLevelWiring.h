#pragma once
// Ties a built race level together: the level controller's settings from the layout, its car,
// the theme materials and palettes it tints, the coins, and (with the pickup package) the
// car's pickup and stunt parts and the level's pickups.
#include "content/LevelLayout.h"

namespace cc {
class SceneObject;
}

namespace cc::game {
class DaveDevudiLevelControl;
}

namespace cc::content {

struct RaceLevelWorld;
struct RaceLevelCar;

void wireRaceLevel(const LevelLayout& layout, game::DaveDevudiLevelControl& level, const RaceLevelWorld& world,
                   const RaceLevelCar& car, SceneObject& canvas);

}  // namespace cc::content

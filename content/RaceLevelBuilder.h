#pragma once
// Builds the race-level scenes from their layout files: island, water, track and its pieces,
// ramps, coins, checkpoints, props, the player car, camera, light, the level screen and the
// level controller on "Manager".
#include <vector>

#include "content/LevelLayout.h"
#include "platform/engine/Scenes.h"

namespace cc::content {

// Scene entries of levels 1..20: build index level + 2, names "Level1".."Level20".
std::vector<SceneEntry> raceLevelScenes();
// Reads level N's layout and builds it in the active scene; throws with the file and the
// missing or bad piece when the layout is unusable.
void buildRaceLevel(int level);
void buildRaceLevel(const LevelLayout& layout);

// Development runs skip the video-ad steps of the levels built afterwards.
void setRaceDevelopmentRun(bool on);

}  // namespace cc::content

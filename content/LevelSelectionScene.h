#pragma once
// The level selection: build index 2, twenty level buttons on four pages of five.
#include "game/level/RaceProgress.h"

namespace cc::content {

inline constexpr const char* kLevelSelectionSceneName = "RaziVoduLevelSelection";
inline constexpr int kLevelCount = game::racescene::kLevelCount;
inline constexpr int kLevelsPerPage = 5;
void buildLevelSelectionScene();

}  // namespace cc::content

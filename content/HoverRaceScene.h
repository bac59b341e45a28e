#pragma once
// The hover race: the endless run of the space-racer mode, played with the hover truck.
// Build index kHoverRaceSceneIndex, right after the last race level.
namespace cc::content {

inline constexpr const char* kHoverRaceSceneName = "monstertruck_hover_race";
inline constexpr int kHoverRaceSceneIndex = 23;
void buildHoverRaceScene();

}  // namespace cc::content

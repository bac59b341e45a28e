#pragma once
// The level selection: build index 2, twenty level buttons on four pages of five.
namespace cc::content {

inline constexpr const char* kLevelSelectionSceneName = "RaziVoduLevelSelection";
inline constexpr int kLevelCount = 20;
inline constexpr int kLevelsPerPage = 5;
void buildLevelSelectionScene();

}  // namespace cc::content

#pragma once
// The main menu with the garage: build index 1, "RaziVoduMainScene".
namespace cc::content {

inline constexpr const char* kMainMenuSceneName = "RaziVoduMainScene";
void buildMainMenuScene();

}  // namespace cc::content

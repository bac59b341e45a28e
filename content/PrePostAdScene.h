#pragma once
// Scene 0 "PrePostAd": the app's entry and exit. It holds the pre-ad ("PreAd"), the version
// record ("About"), the underground seeding, the loading indicator, the screen optimizer with
// its measurement and the load it measures under, and the on-screen debug lines.
#include <functional>
#include <optional>
#include <string>

#include "framework/core/FrameworkNames.h"
#include "framework/preads/StartupState.h"

namespace cc {
class CallJavaBridge;
}

namespace cc::content {

// The edition settings of an app build (configured per build, never bought).
enum class Edition { Normal, Premium, Family, Child, Underground, AgeCheck };
std::optional<Edition> parseEdition(const std::string& name);

// How this run of the app is configured; set before the first scene.
struct AppStartupSettings {
    Edition edition = Edition::Normal;
    int birthYear = 0;  // the year picked at the age gate (0: none given)
    // Scene settings of the pre-ad that a tool or a test changes (noAgeGateShow, say); applied
    // before the pre-ad starts.
    std::function<void(CallJavaBridge&)> preAdSettings;
    // The bot picks birthYear at the age gate (--autopilot) instead of it being stored up front.
    bool birthYearAtGate = false;
};
void setAppStartupSettings(const AppStartupSettings& settings);
const AppStartupSettings& appStartupSettings();

// The bundle identifier of the underground variant of the app.
inline constexpr const char* kUndergroundBundleId = "com.velmora.underground.coconutcup";

// The app's identity and editions as the pre-ad and a developer start see them.
StartupConfig appStartupConfig();
// Stores the birth year as the age gate stores it after the consent dialog (a year of 16 or
// more gives consent, a younger one the under-16 decision).
void storeBirthYearDecision(int year);

void buildPrePostAdScene();

}  // namespace cc::content

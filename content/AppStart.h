#pragma once
// What the app sets up around its scenes: the persistent framework objects that do not belong
// to the first scene (level logs, ads), the stored --birth-year decision, the developer start
// in another scene (everything the first scene would have left behind, without the pre-ad),
// the screen optimizer of every later scene, and the way out through the quit scene.
#include <string>

#include "content/PrePostAdScene.h"

namespace cc::content {

// Call after the build settings are installed and before the first scene loads. A `firstScene`
// other than 0 is a developer start.
void prepareAppStart(const AppStartupSettings& settings, int firstScene);

// Creates the persistent framework objects that are missing (level logs, ads, the call-state
// bridge); safe to call
// again. The global object is the first scene's to create.
void createFrameworkObjects();

// The scene a plain start opens: the first scene, "PrePostAd".
std::string defaultFirstScene();

// Lets the bots press through start-up, the garage and the level selection (--autopilot).
void driveMenusByBot(bool on);

}  // namespace cc::content

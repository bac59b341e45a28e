#pragma once
// What the app creates before its first scene, until the start-up scene takes this over: the
// persistent framework objects that exist in this build (global state, level logs, ads) and the
// scene the app opens by default.
#include <string>

namespace cc::content {

// Creates the persistent framework objects that are missing; safe to call again.
void createFrameworkObjects();

// The scene a plain start opens: the main menu when it is built, else the first scene.
std::string defaultFirstScene();

// Lets the menu bot press through the garage and the level selection (--autopilot).
void driveMenusByBot(bool on);

}  // namespace cc::content

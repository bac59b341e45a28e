#pragma once
// The level screen of a race: the top bar (clock, coins, points, pause), the car controls
// (pedals, steering wheel, Reset), the countdown, the stabilisation-mode window and the hint,
// the pause menu with the steering choice, and the end screen with its stars and buttons. Its
// buttons call the level controller, its pedals and wheel feed the car; every element it
// builds is handed to the controller's fields.
namespace cc {
class SceneObject;
}

namespace cc::game {
class DaveDevudiLevelControl;
class RaceCar;
}  // namespace cc::game

namespace cc::content {

// Builds the screen on a new "Canvas" and returns the canvas.
SceneObject* buildRaceLevelScreen(game::DaveDevudiLevelControl& level, game::RaceCar* car);

}  // namespace cc::content

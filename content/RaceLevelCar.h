#pragma once
// The player car of a race level and the camera behind it. With the vehicle package the car is
// a vehicle-package car (dressed from the car catalogue when that is built) followed by the
// package's camera; without it a simple arcade car and a chase camera stand in.
#include "content/LevelLayout.h"

namespace cc {
class SceneObject;
}

namespace cc::game {
class RaceCar;
}

namespace cc::content {

struct RaceLevelCar {
    SceneObject* root = nullptr;  // tag "Player"
    game::RaceCar* car = nullptr;
    SceneObject* camera = nullptr;  // tag "MainCamera"
};

// Builds the car at `spawn`'s pose and its camera.
RaceLevelCar buildRaceLevelCar(const LevelLayout& layout, const SceneObject& spawn);

}  // namespace cc::content

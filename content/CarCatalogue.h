#pragma once
// The car catalogue of the garage and the races: four models in ten paints each, with their
// names, prices and driving values, and the model bodies on a car.
#include <string>
#include <vector>

namespace cc {
class Component;
class SceneObject;
}  // namespace cc

namespace cc::game {
class CarMeshHandler;
}

namespace cc::content {

struct CarModelSpec {
    std::string textureName;  // "cartextures/<textureName>_t_<n>"
    std::string displayName;
    float mass;         // kg
    float maxSpeed;     // catalogue units (the car's top speed is twice this)
    float enginePower;  // shown as the engine bar
    float highRPM;      // gives the engine torque and the rev limit
    std::vector<int> prices;  // one per paint
};

constexpr int kPaintsPerCar = 10;
const std::vector<CarModelSpec>& carModels();
const std::vector<std::string>& paintNames();

// Fills the per-entry and per-model tables of a catalogue (the lock array: only entry 0 owned).
void fillCarCatalogue(game::CarMeshHandler& handler);

// Puts the catalogue on a car: the handler and paint changer on `car`, one body per model as
// its children (with their paint carriers). `tuning` is the car binding, when there is one.
game::CarMeshHandler* installCarCatalogue(SceneObject* car, bool mainscene, Component* tuning = nullptr);

}  // namespace cc::content

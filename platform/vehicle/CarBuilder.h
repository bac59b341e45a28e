#pragma once
// Builds a drivable car in code: a body with a low centre of mass, a chassis box, four wheel
// objects with wheel colliders under "Wheels", and a configured CarController. Content builds
// its cars on this and then adds models, effects and game components.
#include <string>

#include "platform/core/Math.h"

namespace cc {

class SceneObject;
class CarController;

struct CarLayout {
    float mass = 1200.0f;
    Vector3 chassisSize{1.7f, 0.6f, 3.8f};
    float chassisBottom = 0.3f;      // chassis underside above the car's origin
    float wheelRadius = 0.35f;
    float suspensionDistance = 0.3f;
    float track = 1.6f;              // left to right wheel distance
    float wheelBase = 2.5f;          // front to rear axle distance
    float anchorHeight = 0.55f;      // suspension tops above the car's origin
    float centerOfMassHeight = 0.3f;
};

namespace CarBuilder {
// The car's root object (tag "Player" unless changed later), its controller on the root.
SceneObject* build(const std::string& name, const Vector3& position, const Quaternion& rotation,
                   const CarLayout& layout = {});
}  // namespace CarBuilder

}  // namespace cc

#pragma once
// The race level on the physics and vehicle packages: the player car as a vehicle-package car
// behind the level's car model, and the colliders of the island, road, ramps and sea. The
// race scene builder uses it when both packages are built (else a simple stand-in car drives).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc {
class SceneObject;
}

namespace cc::game {
class RaceCar;
}

namespace cc::content {

// Builds the drivable car at the pose; returns its root (tag "Player") and its level model.
SceneObject* buildVehicleRaceCar(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                 game::RaceCar** car);
// Physics of the scene: the island's mesh collider (from its render mesh, in local space),
// a box collider per road slab and ramp with the given local sizes, and the sea as a trigger.
void addIslandCollider(SceneObject& island, std::vector<Vector3> vertices, std::vector<int> indices);
void addBoxCollider(SceneObject& object, const Vector3& size, bool trigger = false, const Vector3& center = Vector3(0.0f));
// A static triangle-mesh collider (a ramp), smooth across its seams, in the object's local space.
void addMeshCollider(SceneObject& object, std::vector<Vector3> vertices, std::vector<int> indices);
// Points the vehicle package's follow camera at the car.
void attachFollowCamera(SceneObject& camera, SceneObject& car);

}  // namespace cc::content

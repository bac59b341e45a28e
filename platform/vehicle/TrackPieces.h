#pragma once
// Static track geometry made of boxes, for test tracks, the demo loop and simple scenes: flat
// ground, ramps and walls. Everything is a plain object with a BoxCollider.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc {

class SceneObject;

namespace TrackPieces {
// A flat slab whose top is at height `top`.
SceneObject* ground(const std::string& name, const Vector3& center, const Vector2& size, float top = 0.0f,
                    float thickness = 1.0f);
// A ramp rising along `heading` (degrees about Y) from `start` on the ground to `height`
// over `length`, `width` wide; its high end drops straight down.
SceneObject* ramp(const std::string& name, const Vector3& start, float heading, float length, float height,
                  float width);
SceneObject* wall(const std::string& name, const Vector3& center, const Vector3& size, float heading = 0.0f);
// Waypoints of a rounded rectangle loop (two straights of `straight` metres joined by
// half circles of `radius`), driven anticlockwise seen from above, starting at `origin`.
std::vector<Vector3> loopWaypoints(const Vector3& origin, float straight, float radius, int pointsPerTurn = 12);
// Distance over the ground (x and z) from `p` to the closed line through the loop's points.
float distanceFromLoop(const std::vector<Vector3>& loop, const Vector3& p);
}  // namespace TrackPieces

}  // namespace cc

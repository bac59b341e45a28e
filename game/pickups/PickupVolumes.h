#pragma once
// Physics set-up of pickup objects and of the car that collects them, for scene builders that
// also dress the objects with meshes (the render and physics headers do not mix in one unit).
#include "platform/core/Math.h"

namespace cc {
class SceneObject;
}

namespace cc::game {

// A trigger box of `size` on the object.
void addTriggerBox(SceneObject& o, const Vector3& size);
// A trigger box of `size` around `center` (local) on the object unless it has a collider already.
void ensureTriggerBox(SceneObject& o, const Vector3& size, const Vector3& center = Vector3(0.0f));
// A kinematic body and a solid box when the object has no body yet, so a car moved by code meets
// trigger volumes.
void ensureCarBody(SceneObject& car, const Vector3& boxSize);
// A light ball body of `radius` that falls onto the ground when there is ground with a collider
// below `at`, and hovers at `at` otherwise.
void addBallBody(SceneObject& o, float radius, const Vector3& at);

}  // namespace cc::game

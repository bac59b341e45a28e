#pragma once
// The main camera and the follow camera, kept in their own unit: the camera and physics headers
// each define a Ray.
namespace cc {
class SceneObject;
}

namespace cc::game {
SceneObject* mainCameraObject();
// Aims the level's follow camera at `target`: the vehicle package's follow camera (found by
// type) and any camera tagged "MainCamera" that takes "SetCameraTarget".
void aimFollowCamera(SceneObject& target);
}  // namespace cc::game

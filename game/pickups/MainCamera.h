#pragma once
// The main camera's object, kept in its own unit: the camera and physics headers each define a Ray.
namespace cc {
class SceneObject;
}

namespace cc::game {
SceneObject* mainCameraObject();
}

#include "game/pickups/MainCamera.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"

namespace cc::game {
SceneObject* mainCameraObject() {
    Camera* cam = Camera::main();
    return cam ? &cam->sceneObject() : nullptr;
}
}  // namespace cc::game

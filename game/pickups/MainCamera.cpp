/*
 * Finds the main camera's object and passes new targets to the follow cameras.
 */
#include "game/pickups/MainCamera.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/FollowCamera.h"

namespace cc::game {

SceneObject* mainCameraObject() {
    Camera* cam = Camera::main();
    return cam ? &cam->sceneObject() : nullptr;
}

// Both routes are tried, since one takes a Transform and the other a message with the SceneObject.
void aimFollowCamera(SceneObject& target) {
    if (auto* follow = SceneObject::findObjectOfType<FollowCamera>()) follow->setTarget(&target.transform());
    if (SceneObject* cam = SceneObject::findWithTag("MainCamera")) cam->sendMessage("SetCameraTarget", Value(&target));
}

}  // namespace cc::game

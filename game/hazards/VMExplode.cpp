/*
 * Waits each frame until the global object permits the effect; Explode runs before destroy because
 * it reads this object's transform and renderer.
 */
#include "game/hazards/VMExplode.h"

#include "framework/core/GlobalVariables.h"
#include "game/hazards/VMBasicMeshExploder.h"
#include "platform/engine/SceneObject.h"

namespace cc::game {

void VMExplode::onUpdate() {
    const GlobalVariables* global = GlobalVariables::find();
    if (!global || global->optimizeAppSlow) return;
    if (auto* exploder = getComponent<VMBasicMeshExploder>()) exploder->Explode();
    destroy(&sceneObject());
}

}  // namespace cc::game

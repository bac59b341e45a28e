/*
 * Switches its object on or off once, at start, by the running platform; on platforms not tested
 * here its state stays untouched.
 */
#include "game/props/DisableOnDesktop.h"

#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"

namespace cc::game {

void DisableOnDesktop::onStart() {
    const RuntimePlatform p = App::platform();
    if (p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer) sceneObject().setActive(true);
    else if (p == RuntimePlatform::WindowsPlayer) sceneObject().setActive(false);
}

}  // namespace cc::game

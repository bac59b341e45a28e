/*
 * Decides once, at start, whether its object is active.
 */
#include "game/props/DeactivateActivatePF.h"

#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"

namespace cc::game {

void DeactivateActivatePF::onStart() {
    const RuntimePlatform p = App::platform();
    bool show = true;
    // The conditions that are switched on must all hold, so both platform flags together hide the
    // object everywhere.
    if (deactivateWithStoredInput) show = Prefs::getString("input") != "keyboard";
    if (AndroidOnly) show = show && p == RuntimePlatform::Android;
    if (WindowsOnly) show = show && p == RuntimePlatform::WSAPlayer;
    sceneObject().setActive(show);
}

}  // namespace cc::game

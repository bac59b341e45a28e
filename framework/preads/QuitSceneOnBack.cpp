/*
 * Watches for the Back key's release each frame and loads quitScene at most once.
 */
#include "framework/preads/QuitSceneOnBack.h"

#include "platform/engine/Input.h"
#include "platform/engine/Scenes.h"

namespace cc {

void QuitSceneOnBack::onUpdate() {
    if (leaving_ || !Input::backKeyUp()) return;
    leaving_ = true;
    Scenes::load(quitScene);
}

}  // namespace cc

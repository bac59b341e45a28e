/*
 * Keeps the screen awake from creation on, and looks the shared component up by object name on
 * each call, without caching it.
 */
#include "framework/core/GlobalVariables.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace cc {

void GlobalVariables::onCreate() { Screen::setSleepTimeout(Screen::NeverSleep); }

GlobalVariables* GlobalVariables::find() {
    SceneObject* obj = SceneObject::find(kGlobalObjectName);
    return obj ? obj->getComponent<GlobalVariables>() : nullptr;
}

}  // namespace cc

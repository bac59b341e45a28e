/*
 * Switches off the named objects it can find when enabled, remembers exactly those, and switches
 * the same ones back on when disabled.
 */
#include "content/HideWhileShown.h"

#include "platform/engine/SceneObject.h"

namespace cc::content {

void HideWhileShown::onEnable() {
    for (const std::string& name : names)
        if (SceneObject* o = SceneObject::find(name)) {
            o->setActive(false);
            hidden_.emplace_back(o);
        }
}

void HideWhileShown::onDisable() {
    for (const Ref<SceneObject>& o : hidden_)
        if (o) o->setActive(true);
    hidden_.clear();
}

}  // namespace cc::content

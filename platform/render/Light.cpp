#include "platform/render/Light.h"

#include "platform/engine/SceneObject.h"

namespace cc {

Light* Light::mainDirectional() {
    Light* best = nullptr;
    for (Light* l : SceneObject::findObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace cc

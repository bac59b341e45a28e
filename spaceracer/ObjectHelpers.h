#pragma once
// Small scene helpers the mode's components share.
#include "platform/core/Ref.h"
#include "platform/engine/SceneObject.h"

namespace cc::spaceracer {

// The object and everything below it on `layer`.
inline void setLayerRecursive(SceneObject& o, int layer) {
    o.setLayer(layer);
    for (Transform* c : o.transform().children()) setLayerRecursive(c->sceneObject(), layer);
}

// The T of the child at `path` ("A/B") under `root`; null when either is missing.
template <class T>
Ref<T> childComponent(const SceneObject& root, const char* path) {
    Transform* t = root.transform().find(path);
    return t ? Ref<T>(t->sceneObject().getComponent<T>()) : Ref<T>();
}

}  // namespace cc::spaceracer

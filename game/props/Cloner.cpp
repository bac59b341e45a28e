/*
 * Copies in one loop; destroy(this) removes the component, not its object.
 */
#include "game/props/Cloner.h"

#include "platform/engine/SceneObject.h"

namespace cc::game {

void Cloner::onStart() {
    if (waitTime <= 0.0f && Total > 0 && obj)
        for (int i = 0; i < Total; ++i) instantiate(*obj);
    destroy(this);
}

}  // namespace cc::game

/*
 * Keeps the object facing its target; without one its rotation stays.
 */
#include "game/pickups/FollowTarget.h"

#include "platform/engine/SceneObject.h"

namespace cc::game {

void FollowTarget::onLateUpdate() {
    if (target) transform().lookAt(target->transform());
}

}  // namespace cc::game

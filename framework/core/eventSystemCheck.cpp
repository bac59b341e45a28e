/*
 * Starts a single check at the first enabling, which activates myEventSystem if none is current
 * 0.2 seconds later.
 */
#include "framework/core/eventSystemCheck.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/EventSystem.h"

namespace cc {

void eventSystemCheck::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    startRoutine(check());
}

Routine eventSystemCheck::check() {
    co_await Seconds{0.2f};
    if (!ui::EventSystem::current() && myEventSystem) myEventSystem->setActive(true);
}

}  // namespace cc

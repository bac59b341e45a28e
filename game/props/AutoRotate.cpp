/*
 * Rotates through a callback held by UpdateManager while enabled; onDisable must remove it,
 * because it captures this.
 */
#include "game/props/AutoRotate.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/UpdateManager.h"

namespace cc::game {

void AutoRotate::onEnable() {
    UpdateManager::add(*this, [this] { transform().rotate(speed * Time::deltaTime()); });
}

void AutoRotate::onDisable() { UpdateManager::remove(*this); }

}  // namespace cc::game

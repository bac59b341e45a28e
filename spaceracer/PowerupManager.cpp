/*
 * Passes the single running power-up from one pick-up to the next through static calls that do
 * nothing, or give null, when no manager exists. The manager registers itself in the current Slots
 * at creation.
 */
#include "spaceracer/PowerupManager.h"

#include "platform/core/Slots.h"
#include "spaceracer/SoundManager.h"
#include "spaceracer/SpacerRacerPowerup.h"

namespace cc::spaceracer {

namespace {
struct PowerupSlot {
    Ref<PowerupManager> instance;
};
}  // namespace

PowerupManager* PowerupManager::instance() { return Slots::current().get<PowerupSlot>().instance.get(); }

void PowerupManager::onCreate() {
    Slots::current().get<PowerupSlot>().instance = this;
    active_ = nullptr;
}

void PowerupManager::onDestroy() {
    // Clears the slot only if it is still its own, so destroying an older manager does not remove
    // a newer one.
    if (instance() == this) Slots::current().get<PowerupSlot>().instance = nullptr;
}

SpacerRacerPowerup* PowerupManager::ActivePowerup() {
    PowerupManager* m = instance();
    return m ? m->active_.get() : nullptr;
}

void PowerupManager::OnPowerupCollected(SpacerRacerPowerup* p, uint64_t pickup) {
    PowerupManager* m = instance();
    if (!m || !p) return;
    if (m->active_.get() == p && m->activePickup_ == pickup) return;  // the same pick-up again
    if (SpacerRacerPowerup* running = m->active_.get()) running->Cancel();
    m->active_ = nullptr;
    if (!p->collectedSfx.empty()) SoundManager::PlaySfx(p->collectedSfx);
    // Recorded before ApplyPowerup, so a power-up that completes inside that call is still found
    // and cleared by OnPowerupCompleted.
    m->active_ = p;
    m->activePickup_ = pickup;
    p->ApplyPowerup();
}

void PowerupManager::OnPowerupCompleted(SpacerRacerPowerup* p) {
    PowerupManager* m = instance();
    if (!m || !p) return;
    // A late completion from a power-up that has been replaced must not clear the new one.
    if (m->active_.get() == p) {
        m->active_ = nullptr;
        m->activePickup_ = 0;
    }
}

void PowerupManager::CancelAllPowerups() {
    PowerupManager* m = instance();
    if (!m) return;
    if (SpacerRacerPowerup* running = m->active_.get()) running->Cancel();
    m->active_ = nullptr;
    m->activePickup_ = 0;
}

}  // namespace cc::spaceracer

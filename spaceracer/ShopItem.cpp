/*
 * Keeps the store's inventory as counts in the preferences and pays for it from the run manager's
 * credit total. Buying activates an item at once, while its effect on a run comes from Apply at
 * the start of that run.
 */
#include "spaceracer/ShopItem.h"

#include "platform/engine/Prefs.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/RunKeys.h"
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

int ShopItem::Count() const { return Prefs::getInt(runKey(itemID)); }
void ShopItem::setCount(int count) { Prefs::setInt(runKey(itemID), count); }
bool ShopItem::CanAfford() const { return cost <= GameSpaceRacerManager::TotalCredits(); }

bool ShopItem::TryPurchase() {
    // Both checks come before any write, so a refused purchase changes neither credits nor count.
    if (!CanAfford() || IsInventoryFull()) return false;
    GameSpaceRacerManager::setTotalCredits(GameSpaceRacerManager::TotalCredits() - cost);
    setCount(Count() + 1);
    OnActivated();
    return true;
}

void ShopItem::grantIfOwnedByDefault() {
    if (ownByDefault && Count() == 0) setCount(1);
}

void ShopItem::OnGameStarted() {
    grantIfOwnedByDefault();
    if (Count() < 1) return;
    // Applied before the unit is used up, so a consumable's last one still works: the count goes
    // from 1 to 0.
    Apply();
    if (isConsumable) setCount(Count() - 1);
}

bool ShipSkin::IsActiveSkin() const { return Prefs::getString(runKey(kActiveSkinName)) == itemID; }
void ShipSkin::SetAsActiveSkin() { Prefs::setString(runKey(kActiveSkinName), itemID); }

void ShipSkin::Apply() {
    if (!IsActiveSkin()) return;
    if (RunPlayer* p = GameSpaceRacerManager::Player()) p->SetShipModel(modelTemplate.get());
}

void CreditMultiplier::Apply() { GameSpaceRacerManager::SetCreditMultiplier(creditMultiplier); }

}  // namespace cc::spaceracer

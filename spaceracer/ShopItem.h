#pragma once
// Things the store sells for the run's credits: craft skins and a credit multiplier. An item's
// count is stored under the mode's key for its `itemID`; a consumable works for one run per
// unit, a skin works while it is the active one.
#include <string>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class ShopItem : public Component {
public:
    std::string itemID = "UniqueID";
    int cost = 1000;
    int maxInventoryCount = 1;
    bool isConsumable = false;
    bool ownByDefault = false;

    // An item owned by default is in the inventory from the moment the store shows it, so its
    // row never offers it for sale.
    void onCreate() override { grantIfOwnedByDefault(); }
    virtual void OnActivated() {}
    virtual void Apply() {}

    int Count() const;
    void setCount(int count);
    bool IsOwned() const { return Count() > 0; }
    bool CanAfford() const;
    bool IsInventoryFull() const { return Count() >= maxInventoryCount; }
    bool TryPurchase();
    void RemoveFromInventory() { setCount(0); }
    // At the start of every new run.
    void OnGameStarted();

private:
    void grantIfOwnedByDefault();
};

class ShipSkin : public ShopItem {
public:
    Ref<SceneObject> modelTemplate;

    bool IsActiveSkin() const;
    void SetAsActiveSkin();
    void OnActivated() override { SetAsActiveSkin(); }
    void Apply() override;
};

class CreditMultiplier : public ShopItem {
public:
    float creditMultiplier = 2.0f;
    void Apply() override;
};

}  // namespace cc::spaceracer

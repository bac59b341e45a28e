#pragma once
// A row of the store: its item (a copy of `itemTemplate`), the status ("OWNED", "PURCHASE",
// "NOT ENOUGH CREDITS", "ACTIVE" for the active skin), the cost, and an overlay over rows the
// player cannot afford. Pressing the row buys, or makes an owned skin the active one.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class Text;
}

namespace cc::spaceracer {

class ShopItem;
class ShipSkin;

class ShopMenuItem : public Component {
public:
    Ref<SceneObject> itemTemplate;
    Ref<ShopItem> item;
    Ref<ui::Text> statusText;
    Ref<ui::Text> costText;
    Ref<ui::Text> costNumText;
    Ref<SceneObject> disabledOverlay;

    static const Color greenText;
    static const Color blueText;
    static const Color redText;
    static const Color greyText;

    void onCreate() override;
    void onEnable() override;
    virtual void UpdateStatus();
    virtual void OnPressed();
};

class ShipSkinMenuItem : public ShopMenuItem {
public:
    Ref<ShipSkin> skin;
    void onCreate() override;
    void UpdateStatus() override;
};

}  // namespace cc::spaceracer

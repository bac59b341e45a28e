/*
 * Ties a store row's labels to its item and turns a press into a purchase or an activation. The
 * row's state is not stored: UpdateStatus works it out from the item's saved count and the credit
 * total, so it has to run again after either changes.
 */
#include "spaceracer/ShopMenuItem.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/ObjectHelpers.h"
#include "spaceracer/ShopItem.h"
#include "spaceracer/SoundManager.h"

namespace cc::spaceracer {

const Color ShopMenuItem::greenText(0.06f, 0.4f, 0.16f, 1.0f);
const Color ShopMenuItem::blueText(0.25f, 0.25f, 0.37f, 1.0f);
const Color ShopMenuItem::redText(0.75f, 0.11f, 0.11f, 1.0f);
const Color ShopMenuItem::greyText(0.2f, 0.2f, 0.2f, 1.0f);

void ShopMenuItem::onCreate() {
    // An item already assigned is kept; otherwise the copy becomes a child of this row.
    if (itemTemplate && !item) {
        if (SceneObject* copy = instantiate(*itemTemplate, &sceneObject())) item = copy->getComponent<ShopItem>();
        if (!item)
            Log::error("Store row: the item template \"" + itemTemplate->name() +
                       "\" has no store-item kind attached to it");
    }
    statusText = childComponent<ui::Text>(sceneObject(), "StatusText");
    costText = childComponent<ui::Text>(sceneObject(), "CostText");
    costNumText = childComponent<ui::Text>(sceneObject(), "CostNumber");
    if (Transform* t = transform().find("DisabledOverlay")) disabledOverlay = &t->sceneObject();
    if (costNumText && item) costNumText->text = std::to_string(item->cost);
}

void ShopMenuItem::onEnable() { UpdateStatus(); }

void ShopMenuItem::UpdateStatus() {
    if (!item) return;
    auto status = [this](const char* text, const Color& c) {
        if (!statusText) return;
        statusText->text = text;
        statusText->color = c;
    };
    // A null colour leaves the labels' colour as it was, which is enough when they are being
    // hidden.
    auto costs = [this](bool on, const Color* c) {
        for (ui::Text* t : {costText.get(), costNumText.get()}) {
            if (!t) continue;
            t->setEnabled(on);
            if (c) t->color = *c;
        }
    };
    auto overlay = [this](bool on) {
        if (disabledOverlay) disabledOverlay->setActive(on);
    };
    // Ownership is tested before credits, so an owned item costing 1000 still reads "OWNED" with
    // 200 credits left and gets no overlay.
    if (item->Count() >= 1) {
        status("OWNED", blueText);
        overlay(false);
        costs(false, nullptr);
        return;
    }
    if (GameSpaceRacerManager::TotalCredits() < item->cost) {
        status("NOT ENOUGH CREDITS", Color::white());
        overlay(true);
        costs(true, &redText);
    } else {
        status("PURCHASE", greenText);
        overlay(false);
        costs(true, &greyText);
    }
}

void ShopMenuItem::OnPressed() {
    if (!item) return;
    // The limit is the inventory maximum, not ownership: with a count of 1 and a maximum of 3 the
    // row reads "OWNED", yet a press buys another.
    if (item->Count() < item->maxInventoryCount) {
        SoundManager::PlaySfx(item->TryPurchase() ? "ButtonPress" : "ButtonInvalid");
    } else {
        item->OnActivated();
        SoundManager::PlaySfx("ButtonPress");
    }
    // Goes through the store when there is one, because a purchase alters the credits, and perhaps
    // the active skin, that other rows show too.
    if (StoreMenu* store = sceneObject().getComponentInParent<StoreMenu>()) store->RefreshItemStatus();
    else UpdateStatus();
}

void ShipSkinMenuItem::onCreate() {
    ShopMenuItem::onCreate();
    // Null when the item is missing or is not a skin; the row then acts as a plain one.
    skin = dynamic_cast<ShipSkin*>(item.get());
}

void ShipSkinMenuItem::UpdateStatus() {
    ShopMenuItem::UpdateStatus();
    // Runs after the base version and replaces only the text, so the colour chosen there stays.
    if (skin && statusText && skin->IsActiveSkin()) statusText->text = "ACTIVE";
}

}  // namespace cc::spaceracer

/*
 * Shows the shop spot's picture through a user-interface element instead of drawing it. Loading
 * sets flags, and the next repaint pass of onGui puts the texture on the element and shows it; a
 * switch to premium hides it again.
 */
#include "framework/promo/shopSpot.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/RawImage.h"

namespace cc {

shopSpot::shopSpot() : PromoSpot(promo::SpotKind::Shop) {}

void shopSpot::onCreate() {
    showElement(false);
    PromoSpot::onCreate();
}

void shopSpot::showElement(bool show) {
    if (!shopSpotButton) return;
    shopSpotButton->color = Color(color_r, color_g, color_b, show ? color_a : 0.0f);
    shopSpotButton->sceneObject().setActive(show);
}

void shopSpot::pictureLoaded() {
    shopSpotShow = true;
    // Makes onGui put up the new texture, even when an older picture is still showing.
    setShopSpot = false;
    debug("Image Loaded");
}

void shopSpot::click() { tapped(); }

void shopSpot::onGui() {
    if (refreshPremium() && premiumApp) {
        shopSpotActive = false;
        shopSpotShow = false;
        showElement(false);
    }
    if (shopSpotShow && !premiumApp) {
        // The texture is set before the element is shown, so an old picture does not flash up.
        if (!setShopSpot && shopSpotButton && repaintPass()) {
            shopSpotButton->texture = tempImage;
            color_a = 1;
            showElement(true);
            setShopSpot = true;
            // Counted when the player can see it, once per picture put up.
            Analytics::logEvent(info().analyticsEvent, "shopspot", "show");
        }
        reloadWhenDue();
    }
    drawSpinner();
}

}  // namespace cc

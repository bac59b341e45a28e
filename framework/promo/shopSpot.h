#pragma once
// The shop spot: a picture of the maker's shop shown through a picture element of the
// user-interface toolkit (a button laid out in the scene, a child of the spot's object "Shop
// Spot Android"), drawn at random from the maker's shop list and reloaded like the app spot;
// its button calls click(), which opens the link the server names for the picture.
// See PromoSpot for the list, the draws, the reload and the tap.
#include "framework/promo/PromoSpot.h"

namespace cc {

namespace ui {
class RawImage;
}

class shopSpot : public PromoSpot {
public:
    // --- settings ---
    Ref<ui::RawImage> shopSpotButton;  // the picture element, hidden until a picture is shown
    float color_r = 1, color_g = 1, color_b = 1, color_a = 1;

    // --- run-time state ---
    bool shopSpotActive = false;
    bool shopSpotShow = false;
    bool setShopSpot = false;  // the element shows the loaded picture
    int shopSpotnumber = 0;

    shopSpot();
    void onCreate() override;
    void onGui() override;
    // The spot's button.
    void click();

protected:
    int& spotNumber() override { return shopSpotnumber; }
    bool& spotActive() override { return shopSpotActive; }
    bool& spotShow() override { return shopSpotShow; }
    void pictureLoaded() override;

private:
    void showElement(bool show);
};

}  // namespace cc

#pragma once
// The app spot: a small square icon of one of the maker's other apps, floating over a game
// screen in the immediate-mode GUI (scene object "App Spot Android"). It is sized by the screen's
// physical diagonal and placed by one of nine anchors, grows in from its centre when an icon
// has loaded, then pulses gently; a tap opens the store page the server names for it.
// See PromoSpot for the list, the draws, the reload and the tap.
#include "framework/promo/PromoSpot.h"
#include "platform/core/Math.h"
#include "platform/ui/GUIStyle.h"

namespace cc {

class appSpot : public PromoSpot {
public:
    // --- settings ---
    std::string myIconListIosPremium, myIconUrlIosPremium, myRedirectURLIosPremium;
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // icon-texture pixels
    float iconSize = 32;  // base side, in icon-texture pixels
    bool SimulatePhoneInEditor = true;
    float inch = 25.4f;  // millimetres per inch
    bool IconPulseON = true;
    float IconPulseSize = 2;
    float PulseChangeTime = 0.05f;  // seconds of real time between two pulse steps
    int growPerFrame = 1;
    bool IconGrowLoadON = true;
    ui::GUIStyle myGuiStyle;

    // --- run-time state ---
    float sWidth = 0, sHeigth = 0, placingx = 0, placingy = 0, dpi = 0;
    float myProportion = 1;
    float adX = 0, adY = 0;
    Rect rectIcon;
    float rectIconSize = 0, rectIconX = 0, rectIconY = 0;
    int appSpotnumber = 0;
    bool appSpotActive = false;
    bool appSpotShow = false;
    float iconGrow = 0;
    bool minusState = false;
    float myPulseTime = 0;
    float IconGrowLoad = 0;

    appSpot();
    void onCreate() override;
    void onGui() override;
    // Size and position of the icon for the running screen (rectIcon).
    void placeImage();
    // Where the icon is drawn on screen this frame, in screen pixels; nullopt while hidden.
    std::optional<Rect> iconOnScreen() const;

protected:
    int& spotNumber() override { return appSpotnumber; }
    bool& spotActive() override { return appSpotActive; }
    bool& spotShow() override { return appSpotShow; }
    bool premiumSpot() const override;
    void chooseUrls(promo::SpotVariant v) override;
    void pictureLoaded() override;
    std::string clickValue(const std::string& answer) const override;

private:
    Rect drawnSquare() const;
    void advance();
    bool shownReported_ = false;
    Rect drawn_;  // the last drawn square, grid units
};

}  // namespace cc

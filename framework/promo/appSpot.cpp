/*
 * Draws the app spot's icon in the immediate-mode GUI and animates it. When a picture has loaded,
 * pictureLoaded starts the grow-in; from then on each GUI pass that shows the icon lays it out
 * again, works out the square for the current animation step, draws it as a button and, on the
 * repaint pass, moves the animation on. While the pulse is on, the icon's rectangle and the
 * animation values are in quarter pixels, and a GUI matrix brings them back to screen size.
 */
#include "framework/promo/appSpot.h"

#include <cmath>

#include "framework/core/ScreenSizeRule.h"
#include "framework/core/ServerContract.h"
#include "framework/promo/SpotList.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/GUI.h"
#include "platform/ui/SafeArea.h"

namespace cc {

namespace {
constexpr float kGrowPerSecond = 350;
// Under the pulse the icon is laid out on a grid four times finer than the screen.
constexpr float kPulseGrid = 4;
}  // namespace

appSpot::appSpot() : PromoSpot(promo::SpotKind::App) {}

void appSpot::onCreate() {
    sWidth = static_cast<float>(Screen::width());
    sHeigth = static_cast<float>(Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    dpi = Screen::dpi();
    PromoSpot::onCreate();
}

bool appSpot::premiumSpot() const { return promo::isPremiumSpotName(sceneObject().name()); }

void appSpot::chooseUrls(promo::SpotVariant v) {
    if (v != promo::SpotVariant::IosPremium) return PromoSpot::chooseUrls(v);
    const promo::SpotEndpoints e = promo::spotEndpoints(kind(), v);
    // Each address falls back on its own, so a scene can override just one of the three.
    myIconList = myIconListIosPremium.empty() ? e.list : myIconListIosPremium;
    myIconUrl = myIconUrlIosPremium.empty() ? e.pictureBase : myIconUrlIosPremium;
    myRedirectURL = myRedirectURLIosPremium.empty() ? e.redirect : myRedirectURLIosPremium;
}

// Placing comes first so that rectIconSize, the end mark of the grow-in, fits the new picture.
// Clearing shownReported_ lets the new picture be counted as shown in its turn.
void appSpot::pictureLoaded() {
    placeImage();
    appSpotShow = true;
    IconGrowLoadON = true;
    IconGrowLoad = 0;
    shownReported_ = false;
    debug("Image Loaded");
}

std::string appSpot::clickValue(const std::string& answer) const {
    return contract::replaceAll(answer, "market://details/?", "");
}

void appSpot::placeImage() {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    sWidth = W;
    sHeigth = H;
    placingx = W / 2;
    placingy = H / 2;
    // A density of zero would divide by zero below.
    dpi = Screen::dpi() > 0 ? Screen::dpi() : kDpiWhenUnknown;
    // With the default inch this is the diagonal in millimetres: 1080 by 1920 at 480 dpi is 57 by
    // 102 mm, which gives about 117.
    const float D = std::sqrt(std::pow(W * inch / dpi, 2.0f) + std::pow(H * inch / dpi, 2.0f));
    const float s = SimulatePhoneInEditor && App::isEditor() ? iconSize : iconSize / screenSizeDivisor(D);
    if (!tempImage) {
        if (debugOn) Log::info("AppSpot: No Icon there - something wrong on the server?");
        return;
    }
    // P is screen pixels per icon-texture pixel, taken from the tighter side: a 256-pixel square
    // icon on 1080 by 1920 gives 1080 / 256 = 4.22, so s = 32 makes a side of 135 pixels.
    const float P = myProportion =
        std::min(H / static_cast<float>(tempImage->height()), W / static_cast<float>(tempImage->width()));
    const float mO = static_cast<float>(marginOverall), mL = static_cast<float>(marginLeft),
                mR = static_cast<float>(marginRight), mT = static_cast<float>(marginTop),
                mB = static_cast<float>(marginBottom);
    // These are left edges of the square. With P = 4.22, s = 32, an overall margin of 3 and no
    // side margins, left is about 13 and right is 1080 - 35 * P, about 932.
    const float left = P * (mO + mL), centre = W / 2 - (s / 2) * P, right = W - P * (s + mO + mR);
    // The top and bottom rows keep to the safe area: a banner along that edge does not hide the spot.
    const ui::EdgeInsets inset = ui::safeAreaInsets();
    const float top = inset.top + P * (mO + mT), bottom = H - inset.bottom - P * (s + mO + mB);
    // The middle row ignores the overall margin and moves by the top or the bottom margin.
    const float middle = mT > 0 ? H / 2 + (s / 2 + mT) * P : mB > 0 ? H / 2 - (s / 2 + mB) * P : H / 2 - (s / 2) * P;
    const bool flags[9] = {LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom, MiddleBottom, RightBottom};
    const float xs[3] = {left, centre, right}, ys[3] = {top, middle, bottom};
    // Index 5 is RightMiddle: column 5 % 3 = 2, row 5 / 3 = 1. With several flags set the last one
    // wins; with none, adX and adY keep their earlier values.
    for (int i = 0; i < 9; ++i)
        if (flags[i]) {
            adX = xs[i % 3];
            adY = ys[i / 3];
        }
    float side = s * P;
    float x = adX, y = adY;
    if (IconPulseON) {
        x *= kPulseGrid;
        y *= kPulseGrid;
        side *= kPulseGrid;
    }
    rectIconX = x;
    rectIconY = y;
    rectIconSize = side;
    rectIcon = Rect(x, y, side, side);
}

Rect appSpot::drawnSquare() const {
    if (IconGrowLoadON && IconGrowLoad < rectIconSize) {
        // Half of the missing size goes to each side, which keeps the centre fixed: a full side of
        // 540 and g = 100 give an offset of 220.
        const float g = IconGrowLoad;
        return Rect(rectIcon.x + (rectIconSize - g) / 2, rectIcon.y + (rectIconSize - g) / 2, g, g);
    }
    if (!IconPulseON) return rectIcon;
    const float g = iconGrow;
    // A positive iconGrow shrinks the square and a negative one enlarges it: 8 turns a side of 540
    // into 532, or 135 screen pixels into 133.
    return Rect(rectIcon.x + g / 2, rectIcon.y + g / 2, rectIconSize - g, rectIconSize - g);
}

void appSpot::advance() {
    if (IconGrowLoadON) {
        if (IconGrowLoad < rectIconSize) {
            // With the pulse on these are grid units, so a side of 540 takes about 1.5 seconds.
            IconGrowLoad += kGrowPerSecond * Time::deltaTime();
        } else {
            IconGrowLoad = 0;
            IconGrowLoadON = false;
        }
        // The pulse waits until the grow-in is over.
        return;
    }
    if (!IconPulseON) return;
    const float now = Time::realtimeSinceStartup();
    if (now <= myPulseTime) return;
    // The direction turns once iconGrow has reached the limit, so it can overshoot by part of a
    // step: with P = 4.22 the limit is 8.44, and steps of 1 turn round at 9 and -9.
    const float limit = IconPulseSize * myProportion;
    if (iconGrow >= limit) minusState = true;
    if (iconGrow <= -limit) minusState = false;
    iconGrow += static_cast<float>(minusState ? -growPerFrame : growPerFrame);
    myPulseTime = now + PulseChangeTime;
}

std::optional<Rect> appSpot::iconOnScreen() const {
    if (!appSpotShow || premiumApp || !tempImage || !isActiveAndEnabled()) return std::nullopt;
    const float k = IconPulseON ? 1 / kPulseGrid : 1;
    return Rect(drawn_.x * k, drawn_.y * k, drawn_.width * k, drawn_.height * k);
}

void appSpot::onGui() {
    refreshPremium();
    if (appSpotShow && !premiumApp && tempImage) {
        ui::GUI::setDepth(setToFront);
        // Repeated on each pass so that a changed screen size, safe area or margin shows at once.
        placeImage();
        const ui::Affine2D saved = ui::GUI::matrix();
        drawn_ = drawnSquare();
        if (IconPulseON) ui::GUI::setMatrix(saved * ui::Affine2D::scale(Vector2(1 / kPulseGrid)));
        ui::GUIStyle style = myGuiStyle;
        style.normal.background = tempImage;
        if (!style.active.background) style.active.background = tempImage;
        if (ui::GUI::button(drawn_, ui::GUIContent(), style)) tapped();
        // Without this the spinner below would be drawn at a quarter of its size while the pulse
        // is on.
        ui::GUI::setMatrix(saved);
        if (repaintPass()) {
            if (!shownReported_) {
                // Counted when the player can see it: not before, and not under a premium build.
                shownReported_ = true;
                const size_t ext = std::string(promo::kPictureExtension).size();
                Analytics::logEvent(info().analyticsEvent, "appspot_click", myPictureName.substr(0, myPictureName.size() - ext));
            }
            // Tied to the repaint pass, so that other GUI passes do not speed the animation up.
            advance();
        }
        reloadWhenDue();
    }
    drawSpinner();
}

}  // namespace cc

/*
 * Runs a picture dialog with invisible buttons, and the icon that opens it. A tap on the icon only
 * sets socialActive; the dialog's next onUpdate freezes time, places the touch blocker and sets
 * fistTime, and onGui draws nothing until both flags are set. A link button closes through
 * closeNow, which restores the game and drops the flags before the page opens. Cancel and the back
 * key restore the game at once, but leave the flags to doSocialActive, which drops them a moment
 * later.
 */
#include "framework/promo/socialNetworks.h"

#include <algorithm>

#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerSettings.h"
#include "framework/promo/MoreApps.h"
#include "platform/engine/App.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
constexpr const char* kEvent = "socialnetwork";
constexpr const char* kBlockerName = "RayBan Object (Social Menu)";
// The press that closes the dialog still finds it showing for this long.
constexpr float kCloseDelaySeconds = 0.02f;

// Takes an area as {x, y, w, h} in picture units; the array reference makes the compiler refuse
// anything but exactly four floats.
Rect buttonRect(const DialogLayout& l, const float (&b)[4]) { return l.button(b[0], b[1], b[2], b[3]); }
}  // namespace

socialNetworks::socialNetworks() { timeFreeze = true; }

socialNetworks* socialNetworks::find() {
    SceneObject* o = SceneObject::find(kSocialMenuObjectName);
    return o ? o->getComponent<socialNetworks>() : nullptr;
}

void socialNetworks::onCreate() {
    sWidth = static_cast<float>(Screen::width());
    sHeigth = static_cast<float>(Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    imageSize = sWidth > sHeigth ? imageSizeLandscape : imageSizePortrait;
}

void socialNetworks::onEnable() {
    // The claim stays registered while the component is enabled, and yields a priority only while
    // the dialog shows. The lambda captures this, so onDisable has to release it.
    BackKey::claim(this, [this]() -> std::optional<int> {
        if (socialActive) return backkey::kSocialDialog;
        return std::nullopt;
    });
}

void socialNetworks::onDisable() { BackKey::release(this); }

void socialNetworks::onStart() { layout(); }

void socialNetworks::layout() {
    layout_ = layoutDialog(*this, imageBackground.get(), DialogSizeTable::Social);
    // A missing picture counts as 1 pixel, and the max below guards against a size of 0, so the
    // divisions stay defined. A 720 pixel high screen with a 128 pixel high picture gives
    // myProportionheight 5.625.
    const float pw = imageBackground ? static_cast<float>(imageBackground->width()) : 1.0f;
    const float ph = imageBackground ? static_cast<float>(imageBackground->height()) : 1.0f;
    myProportionheight = static_cast<float>(Screen::height()) / std::max(1.0f, ph);
    myProportionwidth = static_cast<float>(Screen::width()) / std::max(1.0f, pw);
    imageSize = layout_.s;
    myProportion = layout_.P;
    adX = layout_.adX;
    adY = layout_.adY;
    imageSizeX = layout_.imageSizeX;
    imageSizeY = layout_.imageSizeY;
}

void socialNetworks::onUpdate() {
    if (!socialActive) return;
    // Runs once per showing: fistTime stays true until the dialog closes, so the freeze is not
    // opened again on later frames.
    if (!fistTime) {
        if (rayban) RayBanObject();
        freeze_.open(timeFreeze);
        setTimeFreeze = freeze_.freezing();
        savedTimeScale = freeze_.saved();
        fistTime = true;
    }
    if (BackKey::upFor(this)) {
        resumeAgain();
        startRoutine(doSocialActive());
    }
    if (amActive) blocker_.face();
}

void socialNetworks::RayBanObject() {
    // An object of this name already in the scene counts as the blocker, so no second one is
    // placed; amActive then stays false and onUpdate does not turn it.
    if (amActive || SceneObject::find(kBlockerName)) return;
    amActive = true;
    blocker_.place(kBlockerName, raybanDistance);
}

// Undoes the freeze and the blocker but leaves socialActive and fistTime alone; the caller drops
// those, at once or after the delay.
void socialNetworks::resumeAgain() {
    freeze_.close();
    setTimeFreeze = false;
    amActive = false;
    if (rayban) blocker_.remove();
}

void socialNetworks::closeNow() {
    resumeAgain();
    socialActive = false;
    // Has to fall together with socialActive: left true, the next opening would skip the freeze
    // and the blocker.
    fistTime = false;
}

Routine socialNetworks::doSocialActive() {
    // Real time: a race paused under the dialog keeps its time scale of 0.
    co_await SecondsRealtime{kCloseDelaySeconds};
    socialActive = false;
    fistTime = false;
}

void socialNetworks::onGui() {
    if (!socialActive || !fistTime) return;
    // Laid out anew at each pass, so the picture and its hit areas follow a change of screen size.
    layout();
    ui::GUI::setDepth(setToFront);
    swallowTapsBehind();
    ui::GUI::drawTexture(layout_.picture(), imageBackground);
    // Alpha 0 hides the buttons but they still take taps; the picture has to be drawn before this,
    // or it would vanish too.
    ui::GUI::setColor(Color(1, 1, 1, 0));
    if (ui::GUI::button(buttonRect(layout_, kFacebookButton), ui::GUIContent("facebook"))) {
        closeNow();
        Analytics::logEvent(kEvent, kEvent, "facebook");
        App::openURL(facebookPage);
    } else if (ui::GUI::button(buttonRect(layout_, kTwitterButton), ui::GUIContent("twitter"))) {
        closeNow();
        Analytics::logEvent(kEvent, kEvent, "twitter");
        App::openURL(twitterPage);
    } else if (ui::GUI::button(buttonRect(layout_, kYoutubeButton), ui::GUIContent("youtube"))) {
        closeNow();
        App::openURL(youtubeChannel);
    } else if (ui::GUI::button(buttonRect(layout_, kMoreButton), ui::GUIContent("more"))) {
        closeNow();
        Analytics::logEvent(kEvent, kEvent, "more");
        startRoutine(getRedirect(moreAppsUrl(ServerSettings::get().androidUrl(""), kMoreAppsQuerySocial)));
    } else if (ui::GUI::button(buttonRect(layout_, kCancelButton), ui::GUIContent("cancel"))) {
        resumeAgain();
        startRoutine(doSocialActive());
    } else {
        // Reached only when no button was pressed, so a freeze that a button has just closed is
        // not held again in the same pass.
        freeze_.hold();
    }
}

// The address is taken by value so that it lives in the coroutine's frame; the caller passes a
// temporary that is gone before the routine ends.
Routine socialNetworks::getRedirect(std::string url) { co_await moreAppsRedirect(std::move(url)); }

// ---------------------------------------------------------------------------------------------
// The icon

void socialNetworksIcon::onStart() {
    // At least 1, since createIcon divides by both; without a picture the defaults of 1 stay.
    if (facebookIcon) {
        iconWidth = std::max(1, facebookIcon->width());
        iconHeight = std::max(1, facebookIcon->height());
    }
    if (GlobalVariables* g = GlobalVariables::find()) {
        premiumCheck = g;
        premiumApp = g->premiumApp;
        if (g->familyApp && DeactivateOnFamilyApp) {
            sceneObject().setActive(false);
            return;
        }
    }
    createIcon();
}

void socialNetworksIcon::createIcon() {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // The side comes afresh from the configured base at every pass, so it never shrinks twice.
    side = iconSize;
    if (!(SimulatePhoneInEditor && App::isEditor())) side /= screenSizeDivisor(screenDiagonalMm(W, H, Screen::dpi()));
    // The smaller ratio keeps the icon's picture within the screen both ways: 128 x 128 on 1280 x
    // 720 gives min(5.625, 10) = 5.625.
    myProportion = std::min(H / static_cast<float>(iconHeight), W / static_cast<float>(iconWidth));
    const Vector2 at = anchoredPosition(anchor(), {W, H}, {side, side}, myProportion, margins());
    adX = at.x;
    adY = at.y;
}

void socialNetworksIcon::onGui() {
    // Read again at each pass, so the icon disappears as soon as premiumApp turns true, without a
    // restart.
    if (GlobalVariables* g = premiumCheck.get()) premiumApp = g->premiumApp;
    if (premiumApp) return;
    ui::GUI::setDepth(setToFront);
    createIcon();
    // A copy, so that setting the background leaves the configured style unchanged.
    ui::GUIStyle style = myGuiStyle;
    style.normal.background = facebookIcon;
    const Rect r{adX, adY, side * myProportion, side * myProportion};
    ui::GUIContent content;
    content.tooltip = "social";  // no text on the icon; scripts tap it by this name
    if (ui::GUI::button(r, content, style))
        if (socialNetworks* dialog = socialNetworks::find()) dialog->socialActive = true;
}

void socialNetworksIcon::OpenFacebookPage() {
    const float before = Time::timeSinceLevelLoad();
    App::openURL(facebookAppPage);
    // Where the page opened in the Facebook app, the game went to the background meanwhile.
    if (Time::timeSinceLevelLoad() - before <= 1.0f) App::openURL(facebookWebPage);
}

}  // namespace cc

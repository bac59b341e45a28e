/*
 * Runs two picture dialogs on one component, the quit picture and the resume picture, chosen by
 * quitActive and resumeActive. The back key or an app pause leads to open, which sets one flag,
 * places the touch blocker and freezes time as the settings ask; the GUI passes then draw the
 * picture and read its hit areas. The ways out go through closeStep, which undoes the freeze and
 * the blocker, while its caller clears the flag. Opening is refused while either picture or the
 * social-network dialog is showing.
 */
#include "framework/promo/quitMenu.h"

#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/loadingActivityIndicator.h"
#include "framework/promo/MoreApps.h"
#include "framework/promo/RateItAutomatic.h"
#include "framework/promo/socialNetworks.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
constexpr const char* kEvent = "quit";
constexpr const char* kBlockerName = "RayBan Object (Quit Menu)";

Rect buttonRect(const DialogLayout& l, const float (&b)[4]) { return l.button(b[0], b[1], b[2], b[3]); }
}  // namespace

quitMenu::quitMenu() { timeFreeze = true; }

quitMenu* quitMenu::find() {
    SceneObject* o = SceneObject::find(kQuitMenuObjectName);
    return o ? o->getComponent<quitMenu>() : nullptr;
}

void quitMenu::onCreate() { on("doNotShowResume", &quitMenu::setDoNotShowResume); }

void quitMenu::onEnable() {
    // The claim lasts while the component is enabled, but its rank depends on the flags when the
    // callback runs: the dialog's rank with a picture up, the fallback rank otherwise.
    BackKey::claim(this, [this]() -> std::optional<int> {
        if (quitActive || resumeActive) return backkey::kQuitDialog;
        return backkey::kAppFallback;
    });
}

void quitMenu::onDisable() { BackKey::release(this); }

void quitMenu::onStart() {
    if (GlobalVariables* g = GlobalVariables::find()) {
        premiumCheck = g;
        premiumApp = g->premiumApp;
    }
    if (premiumApp && imageBackgroundPremium) imageBackground = imageBackgroundPremium;
    createImage();
}

const Texture2D* quitMenu::layoutPicture() const { return imageBackground.get(); }

void quitMenu::createImage() {
    sWidth = static_cast<float>(Screen::width());
    sHeigth = static_cast<float>(Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    layout_ = layoutDialog(*this, layoutPicture(), DialogSizeTable::Quit);
    imageSize = layout_.s;
    myProportion = layout_.P;
    adX = layout_.adX;
    adY = layout_.adY;
    imageSizeX = layout_.imageSizeX;
    imageSizeY = layout_.imageSizeY;
}

bool quitMenu::socialMenuShowing() const {
    SceneObject* o = SceneObject::find(kSocialMenuObjectName);
    socialNetworks* s = o ? o->getComponent<socialNetworks>() : nullptr;
    return s && s->socialActive;
}

void quitMenu::onUpdate() {
    if (quitActive) {
        // The back key again closes the dialog, as cancel does.
        if (BackKey::downFor(this)) cancelClicked();
    } else if (resumeActive) {
        // A child who presses back on the resume picture gets the game back, not a dead key.
        if (BackKey::downFor(this)) resumeAgain();
    } else if (BackKey::downFor(this) && !doNotCheckKey) {
        // Opening is put off to the end of the frame, where escCheck looks at the flags again.
        startRoutine(escCheck());
    }
    // A cancel tapped in the GUI sets this flag, so the next update ignores a back press; clearing
    // it here limits the effect to that one update.
    doNotCheckKey = false;
    if (amActive) blocker_.face();
}

Routine quitMenu::escCheck() {
    co_await EndOfFrame{};
    // Another dialog may have opened since the key press, so the state is tested after the wait.
    if (socialMenuShowing() || resumeActive || quitActive) co_return;
    open(true);
}

// The argument is ignored, so pausing and returning are treated alike: the first call opens the
// picture and a second one finds resumeActive set.
void quitMenu::onAppPause(bool /*paused*/) {
    if (socialMenuShowing() || quitActive || resumeActive) return;
    open(false);
}

void quitMenu::open(bool quitPicture) {
    if (quitPicture) quitActive = true;
    else resumeActive = true;
    if (rayban) RayBanObject();
    freeze_.open(timeFreeze);
    setTimeFreeze = freeze_.freezing();
    savedTimeScale = freeze_.saved();
}

void quitMenu::RayBanObject() {
    // If an object of this name already exists, amActive stays false and onUpdate does not call
    // face().
    if (amActive || SceneObject::find(kBlockerName)) return;
    amActive = true;
    blocker_.place(kBlockerName, raybanDistance);
}

void quitMenu::closeStep() {
    freeze_.close();
    setTimeFreeze = false;
    amActive = false;
    if (rayban) blocker_.remove();
}

void quitMenu::resumeAgain() {
    closeStep();
    resumeActive = false;
    quitActive = false;
}

void quitMenu::onGui() {
    if (quitActive) drawQuitPicture();
    else if (resumeActive) drawResumePicture();
}

void quitMenu::drawQuitPicture() {
    // Read again on each pass, so that a change of edition while the dialog is up swaps the
    // picture and drops the more-apps area.
    if (GlobalVariables* g = premiumCheck.get()) premiumApp = g->premiumApp;
    if (premiumApp && imageBackgroundPremium) imageBackground = imageBackgroundPremium;
    createImage();
    ui::GUI::setDepth(setToFront);
    swallowTapsBehind();
    ui::GUI::drawTexture(layout_.picture(), imageBackground);
    // The painted buttons are the picture's; the hit areas over them are invisible.
    ui::GUI::setColor(Color(1, 1, 1, 0));
    // Each hit returns at once, so hold() at the end is not called for a dialog that has just
    // closed. The areas meet edge to edge in picture units: quit covers x from 8 to 88, more from
    // 88 to 168, cancel from 168 to 249.
    if (ui::GUI::button(buttonRect(layout_, kQuitButton), ui::GUIContent("quit"))) {
        quitClicked();
        return;
    }
    if (!premiumApp && ui::GUI::button(buttonRect(layout_, kMoreButton), ui::GUIContent("more"))) {
        moreClicked();
        return;
    }
    if (ui::GUI::button(buttonRect(layout_, kCancelButton), ui::GUIContent("cancel"))) {
        cancelClicked();
        return;
    }
    freeze_.hold();
}

void quitMenu::quitClicked() {
    closeStep();
    quitActive = false;
    Analytics::logEvent(kEvent, kEvent, "quit_click");
    if (SceneObject* qc = SceneObject::find(kQuitControllerObjectName)) destroy(qc);
    // When quitRating returns true, this method leaves the scene load to the prompt, which has
    // rateWaitLoadScene for it. Without a prompt, or when it declines, the load starts here.
    if (SceneObject* r = SceneObject::find(kRateItAutomaticObjectName))
        if (RateItAutomatic* rating = r->getComponent<RateItAutomatic>(); rating && rating->quitRating()) return;
    startRoutine(waitLoadScene(0));
}

void quitMenu::moreClicked() {
    closeStep();
    quitActive = false;
    Analytics::logEvent(kEvent, kEvent, "more");
    startRoutine(getRedirect(moreAppsUrl(ServerSettings::get().webPortalUrl(""), kMoreAppsQueryQuitMenu)));
}

void quitMenu::cancelClicked() {
    closeStep();
    doNotCheckKey = true;
    quitActive = false;
    Analytics::logEvent(kEvent, kEvent, "cancel");
}

void quitMenu::drawResumePicture() {
    // The rectangle is measured from imageBackground although another picture is drawn in it, so
    // the resume picture needs the same proportions to look undistorted.
    createImage();
    if (!doNotShowResume) {
        ui::GUI::setDepth(setToFront);
        swallowTapsBehind();
        ui::GUI::drawTexture(layout_.picture(), imageBackgroundResume);
    }
    // Must come before resumeAgain, which ends the freeze.
    freeze_.hold();
    // The flag works once: it is cleared here, so a later pause shows the picture again.
    if (doNotShowResume) {
        // An ad or a system dialog paused the app: no picture on the way back.
        doNotShowResume = false;
        resumeAgain();
        return;
    }
    ui::GUI::setColor(Color(1, 1, 1, 0));
    if (ui::GUI::button(buttonRect(layout_, kResumeButton), ui::GUIContent("resume"))) resumeAgain();
}

Routine quitMenu::waitLoadScene(float time) {
    // The load starts before the wait, so the time given does not delay it.
    Scenes::loadAsync(gotoQuitLevel);
    co_await SecondsRealtime{time};
}

Routine quitMenu::rateWaitLoadScene(float time) {
    quitActive = false;
    if (loadingActivityIndicator* indicator = loadingActivityIndicator::find())
        indicator->startRoutine(indicator->loadingTimer(time));
    co_await SecondsRealtime{time};
    // Tested after the wait: if two runs overlap, the first to wake sets rateDone and the second
    // ends without loading.
    if (rateDone) co_return;
    rateDone = true;
    Scenes::loadAsync(gotoQuitLevel);
}

// The address is taken by value because the coroutine needs its own copy once the caller has
// returned.
Routine quitMenu::getRedirect(std::string url) { co_await moreAppsRedirect(std::move(url)); }

}  // namespace cc

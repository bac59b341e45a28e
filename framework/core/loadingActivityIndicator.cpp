/*
 * Shows a spinner while a scene loads or loadingTimer() runs, and suppresses banners meanwhile.
 * onUpdate() decides through ObjectActive and a countdown in updates whether it shows; onGui()
 * only draws from that state. A newly created indicator destroys its own object if another is
 * alive.
 */
#include "framework/core/loadingActivityIndicator.h"

#include <algorithm>

#include "framework/core/BannerLoadingFlag.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/Spinner.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/GUI.h"

namespace cc {

loadingActivityIndicator* loadingActivityIndicator::find() {
    SceneObject* o = SceneObject::find(kLoadingIndicatorObjectName);
    return o ? o->getComponent<loadingActivityIndicator>() : nullptr;
}

void loadingActivityIndicator::onCreate() {
    for (auto* other : SceneObject::findObjectsOfType<loadingActivityIndicator>(true))
        if (other != this && other->isAlive()) {
            destroy(&sceneObject());
            return;
        }
    if (keepAcrossScenes) dontDestroyOnLoad(&sceneObject());
}

void loadingActivityIndicator::setBannerSuppression(bool on) { bannerLoadingFlag() = on; }

void loadingActivityIndicator::onUpdate() {
    const bool sceneLoading = Scenes::isLoading();
    if (sceneLoading || timerRunning) {
        // The flag is raised only on the change from hidden to shown.
        if (!ObjectActive) setBannerSuppression(true);
        ObjectActive = true;
        ObjectActiveTimer = 4;
    } else if (ObjectActiveTimer <= 3) {
        // This and the decrement below both count, so the timer falls by two per update here.
        // After a scene load it goes 4, 3, 1, 0, and the spinner hides on the third update.
        if (--ObjectActiveTimer <= 0) {
            setBannerSuppression(false);
            ObjectActiveTimer = 4;
            ObjectActive = false;
        }
    }
    if (!sceneLoading) --ObjectActiveTimer;
    if (timeOut) {
        // From a count of 4, the spinner is forced off for three updates, even during a load; the
        // fourth ends the time-out.
        if (--timeCount <= 0) {
            timeCount = 4;
            timeOut = false;
        } else {
            ObjectActive = false;
        }
    }
}

void loadingActivityIndicator::onGui() {
    if (!ObjectActive || ObjectActiveTimer < 0 || !loadImage) return;
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // The largest scale at which the whole image fits: 108 x 108 on a 1080 x 1920 screen gives
    // min(17.8, 10) = 10, and so a font size of 70.
    const float p = std::min(H / static_cast<float>(loadImage->height()), W / static_cast<float>(loadImage->width()));
    spinnerStep(rotAngle, savedTime);
    ui::GUI::setDepth(setToFront);
    if (fullScreenBackground && backgroundTexture) ui::GUI::drawTexture(Rect(0, 0, W, H), backgroundTexture);
    if (myFont) {
        ui::GUIStyle style;
        style.font = myFont;
        style.fontSize = static_cast<int>(7 * p);
        style.normal.textColor = Color::white();
        ui::GUI::label(Rect(W / 2 - 20 * p, H / 2 + 18 * p, 300 * p, 160 * p), ui::GUIContent("LOADING ..."), style);
    }
    const Rect r = centredSpinnerRect(W, H, p, *loadImage);
    // Drawn before the image so that it stays behind it; here the background fills only the
    // spinner's rectangle.
    if (!fullScreenBackground && backgroundTexture) ui::GUI::drawTexture(r, backgroundTexture);
    drawRotated(loadImage, r, rotAngle, W, H);
}

Routine loadingActivityIndicator::loadingTimer(float seconds) {
    timerRunning = true;
    // Real time, so a changed time scale does not alter the wait.
    co_await SecondsRealtime{seconds};
    timerRunning = false;
}

}  // namespace cc

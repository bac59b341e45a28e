/*
 * Keeps the points counter of a visit and runs the way out of the scene. Creation zeroes the
 * points if the points-set flag is 0; exit() hands over to the ad object, and the ad's answer, or
 * a direct call when there is no such object, turns the screen, clears the flag and loads the
 * recorded scene. What passes between scenes goes through Prefs.
 */
#include "framework/core/VelmoraController.h"

#include "framework/core/FrameworkNames.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {
constexpr int kMainMenuIndex = 1;
void allAutorotationOff() {
    Screen::setAutorotateToPortrait(false);
    Screen::setAutorotateToPortraitUpsideDown(false);
    Screen::setAutorotateToLandscapeLeft(false);
    Screen::setAutorotateToLandscapeRight(false);
}
}  // namespace

void VelmoraController::onCreate() {
    on(kVideoAdFinished, &VelmoraController::VelmoraVideoAdFinished);
    // VelmoraLoadLevel clears this flag before it loads, so the first controller of a visit starts
    // from zero and a second one leaves the points alone.
    if (Prefs::getInt(key::kPointsSet) == 0) {
        Prefs::setInt(key::kPoints, 0);
        Prefs::setInt(key::kPointsSet, 1);
    }
}

void VelmoraController::exit() {
    if (setTimeScale) Time::setTimeScale(1.0f);
    if (SceneObject* ads = SceneObject::find(kVideoAdsObjectName)) {
        ads->sendMessage(kShowVideoAd, Value(&sceneObject()));
        return;
    }
    VelmoraVideoAdFinished(false);
}

void VelmoraController::VelmoraVideoAdFinished(bool) {
    Prefs::setString(key::kName, Scenes::activeScene().name);
    const std::string back = Prefs::getString(key::kOriginalLevel);
    const std::string orientation = Prefs::getString(key::kReturnOrientation);
    // Read before the turn: a portrait screen of 1080 x 1920 asks for 1920 x 1080 in the landscape
    // branch.
    const int w = Screen::width(), h = Screen::height();
    if (orientation == "landscape" && Screen::orientation() != ScreenOrientation::LandscapeLeft) {
        Screen::setOrientation(ScreenOrientation::LandscapeLeft);
        allAutorotationOff();
        Screen::setResolution(h, w, true);
    } else if (orientation == "portrait" && Screen::orientation() != ScreenOrientation::Portrait) {
        Screen::setOrientation(ScreenOrientation::Portrait);
        allAutorotationOff();
        Screen::setResolution(w, h, true);
    }
    Prefs::setInt(key::kPointsSet, 0);
    // A recorded name that is no scene of the app leads to the main menu rather than nowhere.
    if (back.empty() || !Scenes::load(back)) Scenes::load(kMainMenuIndex);
    // Reached whichever load was asked for; entries whose object is gone are skipped.
    for (const Ref<SceneObject>& o : deactivateObject)
        if (o) o->setActive(false);
    for (const std::string& name : destroyObjectName)
        if (SceneObject* o = SceneObject::find(name)) destroy(o);
    if (setTimeScale) Time::setTimeScale(1.0f);
}

void VelmoraController::addPoints(int points) { Prefs::setInt(key::kPoints, Prefs::getInt(key::kPoints) + points); }
void VelmoraController::setPoints(int points) { Prefs::setInt(key::kPoints, points); }

}  // namespace cc

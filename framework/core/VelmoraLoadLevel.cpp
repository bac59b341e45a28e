/*
 * Starts scene loads and notes where the user came from. Both LoadLevel overloads store the active
 * scene's name and orientation in Prefs, then load in the background. The interstitial path parks
 * the name in _name and gets to LoadLevel when the ad answers, or at once without an ad object.
 * The two portrait operations set the screen themselves and record no origin.
 */
#include "framework/core/VelmoraLoadLevel.h"

#include "framework/core/FrameworkNames.h"
#include "framework/core/Velmora_Orientation.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"

namespace cc {

void VelmoraLoadLevel::onCreate() { on(kVideoAdFinished, &VelmoraLoadLevel::VelmoraVideoAdFinished); }

void VelmoraLoadLevel::recordOrigin() {
    // Makes VelmoraController zero the points in the next visit. The whole record must be written
    // before the load is requested, while the active scene is still the one to return to.
    Prefs::setInt(key::kPointsSet, 0);
    Prefs::setString(key::kOriginalLevel, Scenes::activeScene().name);
    // A scene without the orientation object counts as one that takes both orientations.
    auto type = Velmora_Orientation::VGP_OrientationType::Both;
    if (SceneObject* o = SceneObject::find(kOrientationObjectName))
        if (auto* orientation = o->getComponent<Velmora_Orientation>()) type = orientation->orientationType;
    Prefs::setString(key::kOriginalOrientation, Velmora_Orientation::orientationText(type));
}

void VelmoraLoadLevel::LoadLevel(int number) {
    recordOrigin();
    Scenes::loadAsync(number);
}

void VelmoraLoadLevel::LoadLevel(const std::string& name) {
    recordOrigin();
    Scenes::loadAsync(name);
}

void VelmoraLoadLevel::LoadLevelWithInterstitial(const std::string& name) {
    // The ad's answer carries only a bool, so the name has to wait here; a second call before the
    // answer replaces it.
    _name = name;
    VelmoraVideoAds();
}

void VelmoraLoadLevel::VelmoraVideoAds() {
    if (SceneObject* ads = SceneObject::find(kVideoAdsObjectName)) {
        ads->sendMessage(kShowVideoAdInstant, Value(&sceneObject()));
        return;
    }
    LoadLevel(_name);
}

// The scene loads whatever the ad reports.
void VelmoraLoadLevel::VelmoraVideoAdFinished(bool) { LoadLevel(_name); }

void VelmoraLoadLevel::LoadLevelPortrait(const std::string& name) {
    Screen::setAutorotateToLandscapeLeft(false);
    Screen::setAutorotateToLandscapeRight(false);
    Screen::setAutorotateToPortraitUpsideDown(false);
    Screen::setAutorotateToPortrait(true);
    Screen::setOrientation(ScreenOrientation::AutoRotation);
    Scenes::load(name);
}

Routine VelmoraLoadLevel::StartSceneAfterWait(std::string name) {
    Scenes::setBackgroundLoadingPriority(ThreadPriority::Normal);
    co_await EndOfFrame{};
    std::shared_ptr<AsyncOperation> op = Scenes::loadAsync(name);
    // Without an operation the routine ends before it touches the screen.
    if (!op) co_return;
    // Holds the new scene back while the screen turns. Any path added below must still allow
    // activation at its end, or the scene never appears.
    op->setAllowSceneActivation(false);
    co_await NextFrame{};
    co_await NextFrame{};
    co_await EndOfFrame{};
    Screen::setOrientation(ScreenOrientation::Portrait);
    Screen::setOrientation(ScreenOrientation::AutoRotation);
    Screen::setAutorotateToLandscapeLeft(false);
    Screen::setAutorotateToLandscapeRight(false);
    Screen::setAutorotateToPortraitUpsideDown(false);
    Screen::setAutorotateToPortrait(true);
    Screen::setOrientation(ScreenOrientation::Portrait);
    co_await EndOfFrame{};
    Screen::setOrientation(ScreenOrientation::Portrait);
    co_await EndOfFrame{};
    op->setAllowSceneActivation(true);
}

}  // namespace cc

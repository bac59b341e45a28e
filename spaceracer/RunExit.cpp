/*
 * Leaves the game for the stored level, with a video ad in between if the scene has an object for
 * it. Both paths end in VelmoraVideoAdFinished.
 */
#include "spaceracer/RunExit.h"

#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

namespace cc::spaceracer {

RunExit::RunExit() { on("VelmoraVideoAdFinished", &RunExit::VelmoraVideoAdFinished); }

void RunExit::exit() {
    if (setTimeScale) Time::setTimeScale(1.0f);
    // Set before either path, because the handler ignores calls while it is false.
    leaving_ = true;
    if (SceneObject* ads = SceneObject::find("VelmoraVideoAds")) {
        ads->sendMessage("VelmoraShowVideoAd", Value(&sceneObject()));
        return;
    }
    VelmoraVideoAdFinished(false);
}

void RunExit::VelmoraVideoAdFinished(bool) {
    if (!leaving_) return;
    leaving_ = false;
    Prefs::setString("vmgp_name", Scenes::activeScene().name);
    const std::string back = Prefs::getString("vmgp_originalLevel");
    Prefs::setInt("vmgp_pointsSet", 0);
    // Scene 1 is the fallback when no level is stored or it fails to load.
    if (back.empty() || !Scenes::load(back)) Scenes::load(1);
    if (setTimeScale) Time::setTimeScale(1.0f);
}

}  // namespace cc::spaceracer

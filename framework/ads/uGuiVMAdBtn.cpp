/*
 * Lets a button or the example screen ask for a video ad and hear when it is over. Both components
 * send a message, with their own object as its value, to the object named kVideoAdsObjectName.
 * Both register for kVideoAdFinished in onCreate, and that message brings the answer back, with a
 * flag for whether the video played.
 */
#include "framework/ads/uGuiVMAdBtn.h"

#include "framework/ads/AdPlayer.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
void sendRequest(const char* message, SceneObject& from) {
    // Without the ads object the request is dropped here and no answer follows.
    if (SceneObject* ads = SceneObject::find(kVideoAdsObjectName)) ads->sendMessage(message, Value(&from), false);
}
}  // namespace

void uGuiVMAdBtn::onCreate() {
    on(kVideoAdFinished, &uGuiVMAdBtn::VelmoraVideoAdFinished);
    if (auto* b = getComponent<ui::Button>()) b->onClick.addListener([this] { ShowAd(); });
}

void uGuiVMAdBtn::ShowAd() {
    if (App::isEditor() && App::platform() == RuntimePlatform::WindowsPlayer) return;
    sendRequest("VelmoraShowVideoAd", sceneObject());
}

void example::onCreate() { on(kVideoAdFinished, &example::VelmoraVideoAdFinished); }

void example::ask(const char* message) { sendRequest(message, sceneObject()); }

void example::onGui() {
    if (ui::GUI::button(Rect(215, 525, 450, 100), ui::GUIContent("SHOW VIDEO ADS"))) ask("VelmoraShowVideoAd");
    if (ui::GUI::button(Rect(215, 725, 450, 100), ui::GUIContent("SHOW VIDEO ADS when Time is arrived")))
        ask("VelmoraShowVideoAdTimed");
}

void example::VelmoraVideoAdFinished(bool played) {
    Log::info(std::string("I'm Back. Video Played? ") + (played ? "True" : "False"));
    // The scene changes whether or not the video played.
    Scenes::load(kSceneAfterAd);
}

}  // namespace cc

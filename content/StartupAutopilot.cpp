/*
 * Each frame the bot reads the pre-ad's phase and moves one way through its own flags: wait, look,
 * touch down, touch up, then idle. The scene listener creates a fresh bot with cleared flags at
 * each load of build index 0, next to the age gate's bot.
 */
#include "content/StartupAutopilot.h"

#include "content/AgeGateAutopilot.h"
#include "content/PrePostAdScene.h"
#include "framework/core/FrameworkNames.h"
#include "framework/preads/CallJavaBridge.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace cc::content {

void StartupAutopilot::onUpdate() {
    SceneObject* o = SceneObject::find(kPreAdObjectName);
    CallJavaBridge* pread = o ? o->getComponent<CallJavaBridge>() : nullptr;
    if (!pread) return;
    // Tested before the phase, since the tap itself may move the pre-ad out of Showing and the
    // finger must still go up.
    if (tapped_) {
        // The finger goes up one frame after it went down.
        if (!lifted_) Input::queueTouch(0, TouchPhase::Ended, finger_);
        lifted_ = true;
        return;
    }
    if (pread->phase() == CallJavaBridge::Phase::HandedOver || pread->phase() == CallJavaBridge::Phase::WaitingForBirthYear) {
        // reported_ keeps this to one error line instead of one per frame.
        if (!reported_ && Time::timeSinceLevelLoad() > giveUpSeconds) {
            reported_ = true;
            Log::error("Autopilot: start-up still waits for the age gate or the consent dialog");
        }
        return;
    }
    if (pread->phase() != CallJavaBridge::Phase::Showing || !pread->preadAlreadyShown) return;
    // Unscaled, so a time scale of 0 can't stall the look.
    looked_ += Time::unscaledDeltaTime();
    if (looked_ < lookSeconds) return;
    // GUI pixels have their origin top-left, touches bottom-left.
    const Rect r = pread->closeButtonRect();
    // Taps the button's centre: on a 1080-high screen, x 1800, y 40, size 80x80 gives (1840,
    // 1000).
    finger_ = Vector2(r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2));
    Input::queueTouch(0, TouchPhase::Began, finger_);
    tapped_ = true;
    Log::info("Autopilot: closed the " + pread->prePostAd);
}

void installStartupAutopilot() {
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        if (s.buildIndex != 0) return;
        SceneObject::create("StartupAutopilot")->addComponent<StartupAutopilot>();
        SceneObject::create("AgeGateAutopilot")->addComponent<AgeGateAutopilot>()->birthYear = appStartupSettings().birthYear;
    });
}

}  // namespace cc::content

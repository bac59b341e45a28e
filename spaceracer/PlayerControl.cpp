/*
 * Chooses the steering source anew on each call: the horizontal axis, the accelerometer's x scaled
 * by its sensitivity, or touch for the remaining input modes.
 */
#include "spaceracer/PlayerControl.h"

#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"

namespace cc::spaceracer {

float PlayerControl::GetSteerInput() {
    const bool axis = storedInputSteer ? Prefs::getString("input") == "keyboard" : !App::isMobilePlatform();
    if (axis) return Input::getAxis("Horizontal");
    if (inputMode == MobileInputMode::Accelerometer) return accelerometerSensitivity * Input::acceleration().x;
    return touchSteer();
}

}  // namespace cc::spaceracer

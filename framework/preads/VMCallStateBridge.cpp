/*
 * Listens for the call-state message and pauses sound for "1" and "2"; other text lifts the call's
 * pause.
 */
#include "framework/preads/VMCallStateBridge.h"

#include "platform/audio/AudioListener.h"

namespace cc {

void VMCallStateBridge::onCreate() { on("OnCallStateChange", &VMCallStateBridge::OnCallStateChange); }

void VMCallStateBridge::OnCallStateChange(const std::string& state) {
    AudioListener::setPause(kPauseOwner, state == "1" || state == "2");
}

}  // namespace cc

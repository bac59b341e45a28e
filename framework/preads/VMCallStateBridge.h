#pragma once
// Pauses all game sound while the phone rings or a call is in progress. The Android side sends
// the call state as text ("0" idle, "1" ringing, "2" in a call). The pause is the call's own:
// a call that ends while an ad holds the sound leaves the ad's pause in place.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class VMCallStateBridge : public Component {
public:
    static constexpr const char* kPauseOwner = "call";

    void onCreate() override;
    void OnCallStateChange(const std::string& state);
};

}  // namespace cc

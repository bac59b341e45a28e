#pragma once
// The countdown ring of the offline interstitial: each time its object is enabled it fills its
// ring image from empty to full over `time` seconds of game time; a pause of the app moves the
// end out by `time`, as it restarts the countdown.
#include "platform/engine/Component.h"

namespace cc {

class velmoraTimer : public Component {
public:
    float time = 15;
    bool pauseCounting = false;

    void onEnable() override;
    void onAppPause(bool paused) override {
        pauseCounting = paused;
        if (paused) pauseSeen_ = true;
    }

private:
    Routine ring();
    bool pauseSeen_ = false;  // a pause the ring has not seen yet
};

}  // namespace cc

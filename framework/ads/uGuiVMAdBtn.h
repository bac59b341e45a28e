#pragma once
// Lets any user-interface button ask for a video ad: ShowAd() (bound to the Button on the same
// object, when there is one) sends "VelmoraShowVideoAd" with the button's own object; the
// answer is accepted and ignored.
#include "platform/engine/Component.h"

namespace cc {

class uGuiVMAdBtn : public Component {
public:
    void ShowAd();
    void VelmoraVideoAdFinished(bool) {}
    void onCreate() override;
};

// A demonstration of the ad system: two immediate-mode buttons ask for a video ad now or a
// timed one; the answer is logged and the scene with build index 2 is loaded.
class example : public Component {
public:
    static constexpr int kSceneAfterAd = 2;
    void VelmoraVideoAdFinished(bool played);
    void onCreate() override;
    void onGui() override;

private:
    void ask(const char* message);
};

}  // namespace cc

#pragma once
// In a game scene: asks the screen optimizer for a late measurement when created and again
// when first enabled.
#include "platform/engine/Component.h"

namespace cc {

class StartOptimization : public Component {
public:
    bool startAtCreation = false;  // read by nothing
    bool startOnStart = false;     // read by nothing

    void onCreate() override;
    void onEnable() override;

private:
    bool enabledOnce_ = false;
};

}  // namespace cc

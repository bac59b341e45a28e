#pragma once
// Arms the screen optimizer's measurement in the first scene: ten frames after it is enabled
// (on a cold start of a device not yet known to be slow) it has the optimizer decide, removes
// the load object the measurement ran under and then itself.
#include "platform/engine/Component.h"

namespace cc {

class CheckOptimization : public Component {
public:
    int passedFrames = 10;
    bool checkDone = false;
    bool doOptimize = true;
    int preLoadMemoryMB = 20;
    bool ActiveMemoryCheck = false;
    bool memoryFreed = false;

    void onEnable() override;
    void onUpdate() override;

    // Optional memory pre-load (released before it returns), then the measurement is armed.
    void StartOptimizationProcess();

private:
    bool enabledOnce_ = false;
    bool armed_ = false;
};

}  // namespace cc

#include "framework/core/CheckOptimization.h"

#include <memory>
#include <vector>

#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/OptimizeScreen.h"
#include "platform/engine/SceneObject.h"

namespace cc {

void CheckOptimization::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    GlobalVariables* g = GlobalVariables::find();
    if (g && g->global_postpread == "pread" && !g->optimizeAppSlow) StartOptimizationProcess();
}

void CheckOptimization::StartOptimizationProcess() {
    if (ActiveMemoryCheck) {
        // Blocks of 1 KiB, as a game's many small allocations would be; all gone on return.
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(static_cast<size_t>(preLoadMemoryMB) * 1024);
        for (int i = 0; i < preLoadMemoryMB * 1024; ++i) {
            blocks.emplace_back(new char[1024]);
            blocks.back()[0] = static_cast<char>(i);
        }
    }
    memoryFreed = true;
    armed_ = true;
}

void CheckOptimization::onUpdate() {
    GlobalVariables* g = GlobalVariables::find();
    // In the post-ad, or once the device is known to be slow, nothing is measured.
    if (!armed_ || !g || g->optimizeAppSlow) return;
    if (--passedFrames > 0 || !doOptimize || checkDone) return;
    if (OptimizeScreen* optimizer = OptimizeScreen::find()) optimizer->calculateOptimization();
    checkDone = true;
    if (SceneObject* load = SceneObject::find(kStartupLoadObjectName)) destroy(load);
    destroy(&sceneObject());
}

}  // namespace cc

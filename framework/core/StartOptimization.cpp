/*
 * Asks the screen optimizer to measure on creation and on the first enable, and does nothing when
 * no optimizer is found.
 */
#include "framework/core/StartOptimization.h"

#include "framework/core/OptimizeScreen.h"

namespace cc {

void StartOptimization::onCreate() {
    if (OptimizeScreen* o = OptimizeScreen::find()) o->optimizeScreenResolutionNow();
}

void StartOptimization::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (OptimizeScreen* o = OptimizeScreen::find()) o->optimizeScreenResolutionNow();
}

}  // namespace cc

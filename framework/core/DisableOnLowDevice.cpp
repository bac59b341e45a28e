/*
 * Switches its object off at creation unless both device values exceed their limits; by default
 * exactly 2 processors or 512 MB still counts as weak.
 */
#include "framework/core/DisableOnLowDevice.h"

#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"

namespace cc {

void DisableOnLowDevice::onCreate() {
    if (Device::processorCount() > processorlimit && Device::systemMemorySize() > memorylimit) return;
    sceneObject().setActive(false);
}

}  // namespace cc

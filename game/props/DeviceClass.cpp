/*
 * Grades the device against two limits, processors first.
 */
#include "game/props/DeviceClass.h"

#include "platform/engine/Device.h"

namespace cc::game {

DeviceClass deviceClass(int processorLimit, int memoryLimit) {
    // Limits are inclusive: with a processorLimit of 4, a count of 4 is Weak whatever the memory.
    if (Device::processorCount() <= processorLimit) return DeviceClass::Weak;
    return Device::systemMemorySize() <= memoryLimit ? DeviceClass::Medium : DeviceClass::Strong;
}

const char* deviceClassName(DeviceClass c) {
    return c == DeviceClass::Weak ? "weak" : c == DeviceClass::Medium ? "medium" : "strong";
}

}  // namespace cc::game

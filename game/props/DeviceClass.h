#pragma once
// The device classes the props and effects trade looks for speed by: a weak device has at most
// `processorLimit` processors; of the others, a medium one has at most `memoryLimit` MB of
// system memory and a strong one more. Each component passes its own thresholds.
namespace cc::game {

enum class DeviceClass { Weak = 0, Medium = 1, Strong = 2 };

DeviceClass deviceClass(int processorLimit, int memoryLimit);
const char* deviceClassName(DeviceClass c);

}  // namespace cc::game

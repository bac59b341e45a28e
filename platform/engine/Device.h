#pragma once
// What the device says about itself. Presets stand for typical phones, tablets and desktops.
#include <string>
#include <vector>

namespace cc {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct DeviceInfo {
    std::string presetName = "desktop";
    int processorCount = 4;
    int systemMemorySize = 8192;    // MB
    int graphicsMemorySize = 2048;  // MB
    std::string deviceModel = "Linux PC";
    std::string deviceName = "desktop";
    DeviceType deviceType = DeviceType::Desktop;
    std::string operatingSystem = "Linux";
    std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
    std::string systemLanguage = "English";
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 96;
};

class Device {
public:
    static const DeviceInfo& info();
    static int processorCount() { return info().processorCount; }
    static int systemMemorySize() { return info().systemMemorySize; }
    static int graphicsMemorySize() { return info().graphicsMemorySize; }
    static const std::string& deviceModel() { return info().deviceModel; }
    static const std::string& deviceName() { return info().deviceName; }
    static DeviceType deviceType() { return info().deviceType; }
    static const std::string& operatingSystem() { return info().operatingSystem; }
    static const std::string& deviceUniqueIdentifier() { return info().deviceUniqueIdentifier; }
    static const std::string& systemLanguage() { return info().systemLanguage; }

    // Named presets: "desktop", "phone", "phone-low", "tablet". Unknown names give nullptr.
    static const DeviceInfo* preset(const std::string& name);
    static std::vector<std::string> presetNames();
};

}  // namespace cc

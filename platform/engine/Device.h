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
    std::string systemLanguage = "English";  // one of Device::languageNames()
    std::string localeISO3 = "eng";          // the locale's three-letter language code (ISO 639-2)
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
    static const std::string& localeISO3() { return info().localeISO3; }

    // The system language names a device can report ("English", "German", ..., "Unknown").
    static const std::vector<std::string>& languageNames();
    // The listed name that `name` spells, ignoring case, spaces and hyphens ("serbo-croatian"
    // gives "SerboCroatian"); empty when it names no language.
    static std::string languageNamed(const std::string& name);
    // The three-letter locale code a device in this language reports ("German" gives "deu");
    // empty for "Unknown" and unlisted names.
    static std::string localeOfLanguage(const std::string& language);

    // Named presets: "desktop", "phone", "phone-low", "tablet". Unknown names give nullptr.
    static const DeviceInfo* preset(const std::string& name);
    static std::vector<std::string> presetNames();
};

}  // namespace cc

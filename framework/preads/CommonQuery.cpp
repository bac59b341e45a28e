/*
 * Builds the "name=value" text that start-up requests carry, from app details, device details and
 * the device identifier. CallJavaBridge calls buildCommonQuery at creation, appends further pairs
 * and later splits the result into form fields. The two cleaners drop "&" and "=", which would
 * otherwise break a pair apart.
 */
#include "framework/preads/CommonQuery.h"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "platform/engine/Device.h"

namespace cc {

// Keeps lower-cased ASCII letters and digits: "My Game 2!" becomes "mygame2".
std::string cleanAppName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) out += l;
    }
    return out;
}

// Unlike cleanAppName this keeps case and dots, so "com.My-app" becomes "com.Myapp".
std::string cleanIdentifier(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.') out += c;
    return out;
}

std::string deviceTypeName() {
    switch (Device::deviceType()) {
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Desktop: return "Desktop";
        case DeviceType::Console: return "Console";
        default: return "Unknown";
    }
}

std::string buildCommonQuery(const CommonQueryInput& in) {
    namespace q = query;
    const std::string device = cleanIdentifier(Device::deviceName());
    const std::initializer_list<std::pair<const char*, std::string>> pieces = {
        {q::kOwnApps, ""},
        {q::kAppVer, in.appVersion},
        {q::kAppName, cleanAppName(in.appName)},
        {q::kAppId, cleanIdentifier(in.bundleId)},
        {q::kAppLa, Device::systemLanguage()},
        {q::kBuildFingerprint, "device:" + device + ".model:" + cleanIdentifier(Device::deviceModel()) +
                                   ".type:" + cleanIdentifier(deviceTypeName())},
        {q::kBuildModel, device},
        {q::kBuildBrand, device},
        {q::kAppCode, std::to_string(in.bundleVersionCode)},
        {q::kUserId, Device::deviceUniqueIdentifier()},
        {q::kSysOs, cleanIdentifier(Device::operatingSystem())},
        {q::kCpus, std::to_string(Device::processorCount())},
        {q::kSMemory, std::to_string(Device::systemMemorySize())},
        {q::kGMemory, std::to_string(Device::graphicsMemorySize())},
    };
    std::string out;
    for (const auto& [name, value] : pieces) {
        // The separator goes before each pair but the first, so the text does not end in "&" and
        // callers add their own when they append.
        if (!out.empty()) out += "&";
        out += name;
        out += "=";
        out += value;
    }
    return out;
}

}  // namespace cc

#pragma once
// The common query: key=value pieces joined by "&" that identify the app, the device and the
// user to the maker's servers. Every server request turns it into form fields. The keys and
// their order are a stored format of the servers' side: change them only with the servers.
#include <string>

namespace cc {

struct CommonQueryInput {
    std::string appVersion;
    std::string appName;       // as configured; cleaned here
    std::string bundleId;      // as configured; cleaned here
    int bundleVersionCode = 0;
};

namespace query {
inline constexpr const char* kOwnApps = "own_apps";
inline constexpr const char* kAppVer = "app_ver";
inline constexpr const char* kAppName = "app_name";
inline constexpr const char* kAppId = "app_id";
inline constexpr const char* kAppLa = "app_la";
inline constexpr const char* kBuildFingerprint = "build_fingerprint";
inline constexpr const char* kBuildModel = "build_model";
inline constexpr const char* kBuildBrand = "build_brand";
inline constexpr const char* kAppCode = "app_code";
inline constexpr const char* kUserId = "user_id";
inline constexpr const char* kSysOs = "sysos";
inline constexpr const char* kCpus = "cpus";
inline constexpr const char* kSMemory = "smemory";
inline constexpr const char* kGMemory = "gmemory";
}  // namespace query

// The app name lower-cased, with every character outside a-z and 0-9 removed.
std::string cleanAppName(const std::string& name);
// Every character outside a-z, A-Z, 0-9 and "." removed (bundle ids, device texts).
std::string cleanIdentifier(const std::string& text);
// "Handheld", "Desktop", "Console" or "Unknown".
std::string deviceTypeName();
// own_apps= ... gmemory=<n>, from the app's settings and the running device (the version
// record is appended later, when the "About" object exists).
std::string buildCommonQuery(const CommonQueryInput& in);

}  // namespace cc

#pragma once
// The three runtime permissions the framework knows, asked for and reported by short name
// ("RECORD_AUDIO", "WRITE_EXTERNAL_STORAGE", "READ_EXTERNAL_STORAGE").
#include <string>

namespace cc {

class VMPermission {
public:
    // Requests the permission; true only when it is granted. Unknown names are never asked.
    static bool askPermission(const std::string& permissionType);
    // "denied", "granted", "shouldask", or "" (an unknown name or answer).
    static std::string checkPermission(const std::string& permissionType);
    static bool known(const std::string& permissionType);
    static std::string fullName(const std::string& permissionType) { return "android.permission." + permissionType; }
};

}  // namespace cc

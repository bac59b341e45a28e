/*
 * Checks a short permission name against a fixed list, adds the Android prefix and passes the full
 * name to the platform's permission service, turning its numeric answers into a bool or a word.
 */
#include "framework/preads/VMPermission.h"

#include "framework/core/FrameworkNames.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/Permissions.h"

namespace cc {

bool VMPermission::known(const std::string& t) {
    return t == "RECORD_AUDIO" || t == "WRITE_EXTERNAL_STORAGE" || t == "READ_EXTERNAL_STORAGE";
}

bool VMPermission::askPermission(const std::string& permissionType) {
    if (!known(permissionType)) return false;
    const std::string name = fullName(permissionType);
    // Only this answer warns the quit menu, and it does so before the request; with other answers
    // the request is made without a message.
    if (Permissions::check(name) == static_cast<int>(PermissionAnswer::ShouldAsk)) {
        // Coming back from the system's dialog must not open the quit menu's resume screen.
        if (SceneObject* quit = SceneObject::find(kQuitMenuObjectName); quit && quit->activeInHierarchy())
            quit->sendMessage("doNotShowResume", Value(true));
    }
    // Any answer but Granted counts as a refusal here; checkPermission tells the others apart.
    return Permissions::request(name) == static_cast<int>(PermissionAnswer::Granted);
}

std::string VMPermission::checkPermission(const std::string& permissionType) {
    if (!known(permissionType)) return "";
    switch (Permissions::check(fullName(permissionType))) {
        case 0: return "denied";
        case 1: return "granted";
        case 2: return "shouldask";
        default: return "";
    }
}

}  // namespace cc

#include "framework/preads/permissionTools.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AndroidBridge.h"

namespace cc {

void permissionTools::goToSettings() {
    std::string package;
    // A failing Java call is no reason to stop: the screen is hidden either way.
    if (AndroidBridge::packageName(package)) {
        AndroidIntent intent;
        intent.action = AndroidBridge::kApplicationDetailsSettings;
        intent.data = "package:" + package;
        intent.categories.push_back(AndroidBridge::kCategoryDefault);
        intent.flags = AndroidBridge::kFlagActivityNewTask;
        if (!AndroidBridge::startActivity(intent)) Log::warning("permissionTools: the settings page could not be opened");
    } else {
        Log::warning("permissionTools: the app's package name is not available");
    }
    if (PermissionCanvas) PermissionCanvas->setActive(false);
}

}  // namespace cc

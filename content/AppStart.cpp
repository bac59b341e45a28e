#include "content/AppStart.h"

#include "content/BuildSettings.h"
#include "platform/engine/SceneObject.h"
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
#include "content/MainMenuScene.h"  // optional
#include "game/menu/MenuAutopilot.h"  // optional
#endif
#include "framework/ads/VelmoraVideoAds.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/VelmoraLevelLogs.h"

namespace cc::content {

namespace {
// The app's identity towards the maker's servers (ad and level-log requests carry it).
constexpr const char* kAppName = "coconutcup";
}  // namespace

void createFrameworkObjects() {
    if (!GlobalVariables::find()) {
        SceneObject* global = SceneObject::create(kGlobalObjectName);
        global->addComponent<GlobalVariables>()->global_app_name = kAppName;
        dontDestroyOnLoad(global);
    }
    if (!SceneObject::find("VelmoraLevelLogs")) {
        SceneObject* logs = SceneObject::create("VelmoraLevelLogs");
        logs->addComponent<VelmoraLevelLogs>();
        dontDestroyOnLoad(logs);
    }
    createVelmoraVideoAds();
}

std::string defaultFirstScene() {
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
    return kMainMenuSceneName;
#else
    return buildSettings().front().name;
#endif
}

void driveMenusByBot(bool on) {
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
    game::MenuAutopilot::setEnabled(on);
#else
    (void)on;
#endif
}

}  // namespace cc::content

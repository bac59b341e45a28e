#include "content/BuildSettings.h"

#include "content/DemoScene.h"
#include "content/PrePostAdScene.h"
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
#include "content/MainMenuScene.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_LEVELSELECTIONSCENE)
#include "content/LevelSelectionScene.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_RACELEVELBUILDER)
#include "content/RaceLevelBuilder.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_HOVERRACESCENE)
#include "content/HoverRaceScene.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_SHOWCASESCENE)
#include "content/ShowcaseScene.h"  // optional
#endif

namespace cc::content {

// Index 0 is the first scene, 1 the main menu, 2 the level selection, level N is N + 2, the
// hover race right after the last level; scenes that exist only for developers come after it. A scene whose parts are not built yet
// is left out, so its index is simply unknown.
std::vector<SceneEntry> buildSettings() {
    std::vector<SceneEntry> scenes{{0, kPrePostAdSceneName, buildPrePostAdScene}};
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
    scenes.push_back({1, kMainMenuSceneName, buildMainMenuScene});
#endif
#if defined(CC_HAS_CONTENT_LEVELSELECTIONSCENE)
    scenes.push_back({2, kLevelSelectionSceneName, buildLevelSelectionScene});
#endif
#if defined(CC_HAS_CONTENT_RACELEVELBUILDER)
    for (auto& e : raceLevelScenes()) scenes.push_back(e);
#endif
#if defined(CC_HAS_CONTENT_HOVERRACESCENE)
    scenes.push_back({kHoverRaceSceneIndex, kHoverRaceSceneName, buildHoverRaceScene});
#endif
#if defined(CC_HAS_CONTENT_SHOWCASESCENE)
    scenes.push_back({24, "ShowcaseScene", buildShowcaseScene});
#endif
    scenes.push_back({24, "DemoScene", buildDemoScene});
    return scenes;
}

void installBuildSettings() { Scenes::setBuildSettings(buildSettings()); }

}  // namespace cc::content

#include "content/BuildSettings.h"

#include "content/DemoScene.h"

namespace cc::content {

std::vector<SceneEntry> buildSettings() {
    return {
        {0, "DemoScene", buildDemoScene},
    };
}

void installBuildSettings() { Scenes::setBuildSettings(buildSettings()); }

}  // namespace cc::content

#include "content/BuildSettings.h"

#include "content/DemoScene.h"
#include "content/ShowcaseScene.h"

namespace cc::content {

std::vector<SceneEntry> buildSettings() {
    return {
        {0, "DemoScene", buildDemoScene},
        {1, "ShowcaseScene", buildShowcaseScene},
    };
}

void installBuildSettings() { Scenes::setBuildSettings(buildSettings()); }

}  // namespace cc::content

// coconut-cup: the game. Opens a window when it can, else runs headless.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PrefsDump.h"
#include "content/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"

using namespace cc;

namespace {
constexpr int64_t kHeadlessDemoFrames = 600;

int sceneIndexOf(const std::string& scene) {
    if (scene.empty()) return content::buildSettings().front().buildIndex;
    int index = -1;
    auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && p == scene.data() + scene.size()) return index;
    return Scenes::buildIndexOf(scene);
}
}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "coconut-cup: " << parsed.error << "\n" << app::usage();
        return 2;
    }
    const app::Options& opt = *parsed.options;
    if (opt.help) {
        std::cout << app::usage();
        return 0;
    }
    if (opt.dumpPrefs) return app::dumpPrefs(opt.dataDir, std::cout);

    EngineConfig config;
    config.headless = true;
    config.dataDir = opt.dataDir;
    config.devicePreset = opt.device;
    config.seed = opt.seed;
    Engine engine(config);
    if (!opt.headless) Log::info("No window backend in this build; running headless");

    content::installBuildSettings();
    // Every scene the app loads is printed, so a run can be followed from the terminal.
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        std::printf("scene %d: %s\n", s.buildIndex, s.name.c_str());
        std::fflush(stdout);
    });
    int first = sceneIndexOf(opt.scene);
    if (!Scenes::load(first)) {
        std::cerr << "coconut-cup: no scene \"" << opt.scene << "\"\n";
        return 2;
    }
    int64_t frames = opt.frames >= 0 ? opt.frames : kHeadlessDemoFrames;
    int code = engine.run(frames);
    return code;
}

// coconut-cup: the game. Opens a window when it can, else runs headless.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PrefsDump.h"
#ifdef CC_HAVE_SERVER_CHOICE
#include "app/ServerChoice.h"
#endif
#ifdef CC_HAVE_UI
#include "platform/ui/GUI.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiElements.h"
#endif
#ifdef CC_HAVE_VEHICLE
#include "platform/vehicle/CarTrace.h"
#endif
#include "content/BuildSettings.h"
#include "game/level/RaceProgress.h"
#if defined(CC_HAS_CONTENT_AUTOPILOT)
#include "content/Autopilot.h"
#endif
#if defined(CC_HAS_CONTENT_APPSTART)
#include "content/AppStart.h"
#include "framework/core/VMSave.h"
#endif
#if defined(CC_HAS_CONTENT_RUNAUTOPILOT)
#include "content/RunAutopilot.h"
#endif
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#ifdef CC_HAVE_DESKTOP
#include "app/FrameLog.h"
#include "platform/desktop/DesktopBackend.h"
#endif

using namespace cc;

namespace {
// Prints "screen <w>x<h>" at start and whenever the resolution changes.
class ScreenSizeReporter : public EngineSystem {
public:
    void onFrameEnd() override {
        if (Screen::width() == width_ && Screen::height() == height_) return;
        width_ = Screen::width();
        height_ = Screen::height();
        std::printf("screen %dx%d\n", width_, height_);
        std::fflush(stdout);
    }

private:
    int width_ = 0, height_ = 0;
};

constexpr int64_t kHeadlessDemoFrames = 600;
constexpr int64_t kScreenshotFrames = 120;  // when --screenshot comes without --frames

int sceneIndexOf(std::string scene) {
#if defined(CC_HAS_CONTENT_APPSTART)
    if (scene.empty()) scene = content::defaultFirstScene();
#endif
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
    if (opt.dumpPrefs) return app::dumpPrefs(opt.dataDir, std::cout, std::cerr);
    std::optional<InputScript> script;
    if (!opt.inputScript.empty()) {
        std::string why;
        script = InputScript::load(opt.inputScript, why);
        if (!script) {
            std::cerr << "coconut-cup: --input " << why << "\n";
            return 2;
        }
    }

#ifdef CC_HAVE_SERVER_CHOICE
    app::startServerEarly(opt);
#endif
    EngineConfig config;
    config.headless = true;
    config.dataDir = opt.dataDir;
    config.devicePreset = opt.device;
    config.systemLanguage = opt.language;
    config.localeISO3 = opt.locale;
    config.seed = opt.seed;
    // Server time-outs mean what they mean on a phone, even in a fast headless run.
    config.headlessWaitsForWallTime = true;
    if (opt.frameTime > 0) config.frameTime = opt.frameTime;
    ScreenSizeReporter screenReporter;  // outlives the engine that calls it
#ifdef CC_HAVE_DESKTOP
    std::optional<app::FrameLog> frameLog;  // outlives the engine that calls it too
    if (opt.frameLog) frameLog.emplace();
#endif
    Engine engine(config);
#ifdef CC_HAVE_UI
    ui::GUI::install();  // the GUI pass model holds from the first frame
#endif
    bool windowed = false;
#ifdef CC_HAVE_DESKTOP
    DesktopBackend* window = nullptr;
    if (!opt.headless) {
        DesktopConfig dc;
        dc.width = Screen::width();
        dc.height = Screen::height();
        // Scripted and recorded sessions run on the simulated clock, so they replay exactly; so
        // does a simulated slow device.
        if (script || !opt.recordFile.empty() || opt.frameTime > 0) dc.fixedFrameTime = config.frameTime;
        DesktopOpen result = DesktopOpen::Ok;
        std::string why;
        auto backend = DesktopBackend::open(dc, &result, &why);
        if (result == DesktopOpen::NoGlContext) {
            std::cerr << "coconut-cup: cannot draw: " << why << "\n";
            return 2;
        }
        if (backend) {
            window = backend.get();
            engine.setBackend(std::move(backend));
            windowed = true;
            if (frameLog) {
                frameLog->attach(*window);
                engine.addSystem(&*frameLog);
            }
        } else {
            Log::warning("No display: " + why + "; running headless");
        }
    }
    if (frameLog && !windowed) Log::warning("--frame-log follows a window's frames; a headless run logs none");
#else
    if (!opt.headless) Log::warning("No window backend in this build; running headless");
#endif
    std::unique_ptr<InputScriptRecorder> recorder;
    if (!opt.recordFile.empty()) {
#ifdef CC_HAVE_DESKTOP
        if (window) {
            recorder = std::make_unique<InputScriptRecorder>(opt.recordFile);
            if (!recorder->ok()) {
                std::cerr << "coconut-cup: cannot write the recording " << opt.recordFile << "\n";
                return 2;
            }
            window->setRecorder(recorder.get());
        }
#endif
        if (!recorder) {
            std::cerr << "coconut-cup: --record needs a window, and none could be opened\n";
            return 2;
        }
    }
    std::unique_ptr<InputScriptPlayer> player;
    int64_t scriptEnd = 0;
    if (script) {
        if (!script->events.empty()) scriptEnd = script->events.back().frame + 1;
        InputScriptPlayer::Locator locator;
#ifdef CC_HAVE_UI
        locator = [](const std::string& name) { return ui::uiElementCentre(name); };
#endif
        player = std::make_unique<InputScriptPlayer>(engine, std::move(*script), locator);
    }
#ifdef CC_HAVE_VEHICLE
    std::unique_ptr<CarTrace> trace;
    if (opt.traceCar) trace = std::make_unique<CarTrace>(engine);
#else
    if (opt.traceCar) Log::warning("This build has no cars; --trace-car is ignored");
#endif
    // The element dump is the last thing a run prints, whichever way it ends; then the app is
    // closed as a phone closes it (also after --frames).
    auto finish = [&](int code) {
        if (opt.dumpUi) {
#ifdef CC_HAVE_UI
            std::fputs(ui::formatUiDump(ui::activeUiElements()).c_str(), stdout);
            // What is drawn over the canvases along an edge (the banner), in the same units.
            for (const ui::ScreenCover& c : ui::screenCovers())
                std::printf("ui-cover %s %.0f %.0f %.0f %.0f\n", c.owner.c_str(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
            // Then what does not fit the screen: an element off it, a cut text, overlapping buttons.
            for (const std::string& problem : ui::screenFitProblems()) std::printf("ui-problem %s\n", problem.c_str());
            std::fflush(stdout);
#else
            Log::warning("This build has no user interface; --dump-ui prints nothing");
#endif
        }
        engine.shutdown();
        return code;
    };
#ifdef CC_HAVE_SERVER_CHOICE
    if (!app::chooseServer(opt)) return 2;
#else
    if (!opt.server.empty()) Log::warning("This build has no web requests; --server is ignored");
#endif
    content::installBuildSettings();
    // Every scene the app loads is printed, so a run can be followed from the terminal.
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        std::printf("scene %d: %s\n", s.buildIndex, s.name.c_str());
        std::fflush(stdout);
    });
    engine.addSystem(&screenReporter);
    int first = sceneIndexOf(opt.scene);
    // A race level asked for by its scene is the level played, as if the level selection had
    // started it: the level reads its number from the stored choice, not from its scene.
    if (game::racescene::isRaceLevel(first))
        Prefs::setInt(game::prefkey::kLoadedLevel, game::racescene::levelOfIndex(first));
#if defined(CC_HAS_CONTENT_APPSTART)
    const std::optional<content::Edition> edition = content::parseEdition(opt.edition);
    if (!edition) {
        std::cerr << "coconut-cup: unknown edition \"" << opt.edition << "\"\n";
        return 2;
    }
    // A phone preset is a phone simulated on this computer: its storage, where the framework
    // keeps the pictures it downloads, is a folder of the data directory.
    if (App::platform() == RuntimePlatform::Android) VMSave::simulatePhoneStorage(opt.dataDir + "/phone");
    content::prepareAppStart({*edition, opt.birthYear, {}, opt.autopilot}, first);
    content::driveMenusByBot(opt.autopilot);
#endif
    bool botDrives = opt.autopilot;
#if defined(CC_HAS_CONTENT_AUTOPILOT)
    content::installAutopilot(opt.autopilot, opt.devRun, first, opt.lastLevel);
#else
    if (opt.autopilot) Log::warning("This build has no autopilot; --autopilot is ignored");
#endif
#if defined(CC_HAS_CONTENT_RUNAUTOPILOT)
    content::setRunAutopilotEnabled(opt.autopilot);  // the hover race's own bot
#endif
    // The first frame shows the first scene: a window never opens on an empty picture.
    if (!Scenes::loadBeforeFirstFrame(first)) {
        std::cerr << "coconut-cup: no scene \"" << opt.scene << "\"\n";
        return 2;
    }
    int64_t frames = opt.frames >= 0 ? opt.frames : (!opt.screenshot.empty() ? kScreenshotFrames
                                                      : (windowed || botDrives) ? -1 : kHeadlessDemoFrames);
    // A headless script without --frames runs until its last event has been played.
    if (opt.frames < 0 && player && !windowed && !botDrives && opt.screenshot.empty()) frames = scriptEnd;
    if (opt.screenshot.empty()) return finish(engine.run(frames));
#ifdef CC_HAVE_DESKTOP
    if (window) {
        // The picture is taken of the last frame, before it is presented.
        int code = engine.run(std::max<int64_t>(0, frames - 1));
        if (engine.quitRequested()) return finish(code);
        window->requestScreenshot(opt.screenshot);
        code = engine.run(1);
        if (window->screenshotFailed()) {
            std::cerr << "coconut-cup: the screenshot could not be written to " << opt.screenshot << "\n";
            return finish(code ? code : 1);
        }
        return finish(code);
    }
#endif
    int code = engine.run(frames);
    std::cerr << "coconut-cup: no window, so no screenshot was written to " << opt.screenshot << "\n";
    return finish(code ? code : 1);
}

// Windowed race figures: one level driven by the autopilot in a 1280x720 window with no
// vsync and no frame cap; prints the mean and 95th-percentile frame time, the frame rate and
// the peak resident memory.   race_window_bench [level] [frames] [capped|free] [device preset]
// (the device preset decides the view distance, fog and shadows of its class).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/Autopilot.h"
#include "content/RaceLevelBuilder.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"

using namespace cc;

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 7;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 1200;
    Log::setPrintLevel(LogLevel::Error);
    EngineConfig config;
    if (argc > 4) config.devicePreset = argv[4];
    Engine engine(config);
    DesktopConfig dc;
    const bool capped = argc > 3 && std::string(argv[3]) == "capped";
    dc.vsync = capped;
    dc.frameCap = capped ? 60 : 0;
    DesktopOpen result = DesktopOpen::Ok;
    std::string why;
    auto backend = DesktopBackend::open(dc, &result, &why);
    if (!backend) {
        std::fprintf(stderr, "race_window_bench: no window: %s\n", why.c_str());
        return 2;
    }
    int drawW = 0, drawH = 0;
    backend->drawableSize(drawW, drawH);
    engine.setBackend(std::move(backend));
    Scenes::setBuildSettings(content::raceLevelScenes());
    content::installAutopilot(true, false, level + 2);
    Scenes::load(level + 2);
    engine.runFrame();
    std::vector<double> ms;
    ms.reserve(frames);
    // The race scene runs its countdown and race; a finished race keeps drawing its end screen.
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.runFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const double mean = ms.empty() ? 0 : sum / ms.size();
    const double p95 = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("window bench level %d %s (%dx%d): %zu frames  mean %.2f ms  p95 %.2f ms  %.0f fps  peak RSS %.0f MB\n", level,
                config.devicePreset.empty() ? "desktop" : config.devicePreset.c_str(), drawW, drawH, ms.size(), mean, p95, mean > 0 ? 1000.0 / mean : 0.0, ru.ru_maxrss / 1024.0);
    return 0;
}

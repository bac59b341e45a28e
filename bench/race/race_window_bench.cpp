// Windowed race figures: one level driven by the autopilot in a 1280x720 window with no
// vsync and no frame cap. Prints the loading frame and the first race frame on screen (shader
// variants and uploads belong to the loading frame), then the mean and 95th-percentile frame
// time and frame rate, the processor time per frame of every thread (the software rasteriser's
// workers included: a steadier figure than wall time on a busy machine) and of the main thread
// alone (game, vertex work and binning, which the workers cannot share), what the last frame
// drew, and the peak resident memory.
//   race_window_bench [level] [frames] [capped|free] [device preset]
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
#include "platform/render/GlRenderer.h"

using namespace cc;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// RUSAGE_SELF: every thread of the process; RUSAGE_THREAD: the calling (main) thread alone.
double cpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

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
    const GlRenderer& renderer = backend->renderer();
    engine.setBackend(std::move(backend));
    Scenes::setBuildSettings(content::raceLevelScenes());
    content::installAutopilot(true, false, level + 2);
    Scenes::load(level + 2);
    const auto loadStart = Clock::now();
    engine.runFrame();  // builds the level
    const double loadMs = msSince(loadStart);
    const auto firstStart = Clock::now();
    engine.runFrame();
    const double firstMs = msSince(firstStart);

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(std::max(frames, 0)));
    const double cpuStart = cpuMs(RUSAGE_SELF), mainStart = cpuMs(RUSAGE_THREAD);
    // The race scene runs its countdown and race; a finished race keeps drawing its end screen.
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        const auto t0 = Clock::now();
        engine.runFrame();
        ms.push_back(msSince(t0));
    }
    const double n = static_cast<double>(std::max<size_t>(ms.size(), 1));
    const double cpuPerFrame = (cpuMs(RUSAGE_SELF) - cpuStart) / n, mainPerFrame = (cpuMs(RUSAGE_THREAD) - mainStart) / n;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const double mean = ms.empty() ? 0 : sum / static_cast<double>(ms.size());
    const double p95 = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const RenderStats& st = renderer.stats();
    std::printf("window bench level %d %s (%dx%d): loading frame %.0f ms  first race frame %.0f ms\n", level,
                config.devicePreset.empty() ? "desktop" : config.devicePreset.c_str(), drawW, drawH, loadMs, firstMs);
    std::printf("  last frame: %d draws (%d into the shadow map), %d triangles, %d 2D quads, %d particles\n", st.drawCalls,
                st.shadowCasters, st.triangles, st.quads2D, st.particles);
    std::printf("  %zu frames  mean %.2f ms  p95 %.2f ms  %.0f fps  cpu %.1f ms/frame (main thread %.1f)  peak RSS %.0f MB\n",
                ms.size(), mean, p95, mean > 0 ? 1000.0 / mean : 0.0, cpuPerFrame, mainPerFrame,
                static_cast<double>(ru.ru_maxrss) / 1024.0);
    return 0;
}

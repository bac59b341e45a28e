// Headless race figures: every level driven by the autopilot from load to its end line, with
// the level logic and car simulation but no rendering. Prints per level the frames, the
// microseconds per frame and the simulated seconds per wall-clock second (and per second of
// this process's CPU time), then the totals; the level load is timed apart.
//   race_bench [first last]
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/Autopilot.h"
#include "content/RaceLevelBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

using namespace cc;

namespace {
// CPU time of this process: the machine is shared, so wall time alone undersells the loop.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = 20;
    if (argc == 3) {
        first = std::atoi(argv[1]);
        last = std::atoi(argv[2]);
    }
    Log::setPrintLevel(LogLevel::Error);
    double totalWall = 0, totalSim = 0, totalCpu = 0;
    long totalFrames = 0;
    for (int level = first; level <= last; ++level) {
        Harness h;
        Scenes::setBuildSettings(content::raceLevelScenes());
        content::installAutopilot(true, false, level + 2);
        // The load and the first frames (start callbacks: theme textures, fonts) are timed apart.
        const auto l0 = std::chrono::steady_clock::now();
        Scenes::load(level + 2);
        h.step(3);
        const double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - l0).count();
        std::fflush(stdout);
        const double sim0 = Time::timeAsDouble();
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        long frames = 0;
        while (!h.engine().quitRequested() && frames < 60 * 600) {
            h.engine().runFrame();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double sim = Time::timeAsDouble() - sim0;
        const double cpu = cpuSeconds() - cpu0;
        std::printf("bench level %2d: load %5.1f ms  %6ld frames  %7.2f us/frame  %6.0fx real time  (cpu %7.2f us/frame, %6.0fx)\n",
                    level, load * 1e3, frames, wall * 1e6 / frames, sim / wall, cpu * 1e6 / frames, sim / cpu);
        totalCpu += cpu;
        totalWall += wall;
        totalSim += sim;
        totalFrames += frames;
    }
    std::printf("bench total: %ld frames  %.2f us/frame  %.0fx real time  (%.1f s simulated in %.3f s wall, %.3f s cpu: %.0fx)\n",
                totalFrames, totalWall * 1e6 / totalFrames, totalSim / totalWall, totalSim, totalWall, totalCpu,
                totalSim / totalCpu);
    return 0;
}

// Headless race figures: every level driven by the autopilot from load to its end line, with
// the level logic and car simulation but no rendering. Prints per level the frames, the
// microseconds per frame and the simulated seconds per wall-clock second, then the totals.
//   race_bench [first last]
#include <chrono>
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

int main(int argc, char** argv) {
    int first = 1, last = 20;
    if (argc == 3) {
        first = std::atoi(argv[1]);
        last = std::atoi(argv[2]);
    }
    Log::setPrintLevel(LogLevel::Error);
    double totalWall = 0, totalSim = 0;
    long totalFrames = 0;
    for (int level = first; level <= last; ++level) {
        Harness h;
        Scenes::setBuildSettings(content::raceLevelScenes());
        content::installAutopilot(true, false, level + 2);
        Scenes::load(level + 2);
        h.step();  // the load itself
        std::fflush(stdout);
        const double sim0 = Time::timeAsDouble();
        const auto t0 = std::chrono::steady_clock::now();
        long frames = 0;
        while (!h.engine().quitRequested() && frames < 60 * 600) {
            h.engine().runFrame();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double sim = Time::timeAsDouble() - sim0;
        std::printf("bench level %2d: %6ld frames  %7.2f us/frame  %8.0fx real time\n", level, frames,
                    wall * 1e6 / frames, sim / wall);
        totalWall += wall;
        totalSim += sim;
        totalFrames += frames;
    }
    std::printf("bench total: %ld frames  %.2f us/frame  %.0fx real time  (%.1f s simulated in %.3f s)\n", totalFrames,
                totalWall * 1e6 / totalFrames, totalSim / totalWall, totalSim, totalWall);
    return 0;
}

// Headless hover-race figures (no rendering):
//  1. blocks generated and recycled per second of CPU time, the world streaming at top speed;
//  2. microseconds per frame of the whole run at that speed (generator, craft sweep, physics);
//  3. the process's resident memory over ten simulated minutes of the bot playing run after
//     run, sampled every simulated minute, with the pools' sizes.
//   run_bench [minutes]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

#include "content/BuildSettings.h"
#include "content/HoverRaceScene.h"
#include "content/RunAutopilot.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/kits/ObjectPool.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/LevelXManager.h"
#include "spaceracer/RunPlayer.h"

using namespace cc;
using namespace cc::spaceracer;

namespace {
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void openScene(bool bot) {
    content::installBuildSettings();
    content::setRunAutopilotEnabled(bot);
    Scenes::load(content::kHoverRaceSceneName);
}

// The run at a fixed speed, the craft never crashing: generator and sweep at full load.
void topSpeed() {
    Harness h;
    openScene(false);
    h.step(2);
    GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
    run->OnStartGamePressed();
    h.stepUntil([&] { return run->state == GameState::Playing; }, 600);
    RunPlayer* p = GameSpaceRacerManager::Player();
    p->aisteer = true;
    // Twenty speed-ups of 1.1: the speed a long run reaches before the bot can no longer dodge.
    const float top = 80.0f * 6.7275f;
    const int frames = 6000;
    LevelXManager* level = run->levelXManager.get();
    const int64_t laid0 = level->blocksGenerated(), back0 = level->blocksRecycled();
    const double t0 = cpuSeconds();
    for (int f = 0; f < frames; ++f) {
        p->speed = top;
        p->isInvincible = true;
        p->aisteering = (f / 90) % 2 ? 0.6f : -0.6f;
        h.step();
    }
    const double cpu = cpuSeconds() - t0;
    const double laid = static_cast<double>(level->blocksGenerated() - laid0);
    const double back = static_cast<double>(level->blocksRecycled() - back0);
    std::printf("top speed %.0f units/s: %d frames, %.1f us/frame, %.0f blocks laid and %.0f recycled per CPU second "
                "(%.0f laid per simulated second), %zu live\n",
                top, frames, cpu * 1e6 / frames, laid / cpu, back / cpu, laid / (frames / 60.0), level->blocks.size());
}

// The bot plays run after run for `minutes` simulated minutes.
void longBotRun(int minutes) {
    Harness h;
    openScene(true);
    h.step();
    auto* bot = SceneObject::findObjectOfType<content::RunAutopilot>();
    if (!bot) {
        std::printf("no bot in the scene\n");
        return;
    }
    bot->quitWhenDone = false;
    std::printf("minute  runs  resident MB  blocks out/free  rings out/free\n");
    const double t0 = cpuSeconds();
    for (int m = 1; m <= minutes; ++m) {
        h.stepSeconds(60.0f);
        std::printf("%6d  %4d  %11.1f  %8d/%-6d  %6d/%d\n", m, bot->runsReported, residentMb(),
                    ObjectPool::spawnedCount("Blocks"), ObjectPool::freeCount("Blocks"), ObjectPool::spawnedCount("Rings"),
                    ObjectPool::freeCount("Rings"));
        std::fflush(stdout);
    }
    std::printf("%d simulated minutes in %.1f CPU seconds\n", minutes, cpuSeconds() - t0);
}
}  // namespace

int main(int argc, char** argv) {
    Log::setPrintLevel(LogLevel::Error);
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 10;
    topSpeed();
    longBotRun(minutes > 0 ? minutes : 10);
    return 0;
}

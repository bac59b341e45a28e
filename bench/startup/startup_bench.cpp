// Start-up costs: one frame of the first scene under the load the screen optimizer measures the
// device with (the mesh broken into fragments), and a whole offline cold start from scene 0 to the
// main menu (no server, no picture: the shortest real path).
#include <benchmark/benchmark.h>

#include "content/AppStart.h"
#include "content/BuildSettings.h"
#include "content/StartupLoad.h"
#include "game/hazards/DestroyOnFadeCompletion.h"
#include "game/hazards/VMBasicMeshExplosion.h"
#include "framework/core/FrameworkNames.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"

using namespace cc;

namespace {
void startOffline(Harness& h, content::Edition edition = content::Edition::Normal) {
    h.setReachability(NetworkReachability::NotReachable);
    content::installBuildSettings();
    content::prepareAppStart({.edition = edition}, 0);
    Scenes::load(0);
}
}  // namespace

// One frame of scene 0 while the fragments of the load object fly apart.
static void BM_FirstSceneFrameUnderTheMeasuredLoad(benchmark::State& state) {
    Harness h;
    // Under age verification without a birth year the first scene waits, so it stays on screen.
    startOffline(h, content::Edition::AgeCheck);
    // The load object wakes after the scene's first frame and explodes on its own first one.
    for (int i = 0; i < 5 && !SceneObject::find(kStartupLoadObjectName); ++i) h.step();
    SceneObject* load = SceneObject::find(kStartupLoadObjectName);
    auto* explosion = load ? load->getComponent<game::VMBasicMeshExplosion>() : nullptr;
    if (!explosion || !explosion->preparation || explosion->preparation->totalFrontTriangles == 0) {
        state.SkipWithError("the load object did not explode");
        return;
    }
    // The fragments fade out after a few seconds; keep them for the whole measurement.
    if (auto* fadeEnd = load->getComponent<game::DestroyOnFadeCompletion>()) destroyImmediate(fadeEnd);
    // Keep the measurement from ending the scene: the fragments stay as long as the check waits.
    if (SceneObject* check = SceneObject::find("Check Optimization")) destroyImmediate(check);
    for (auto _ : state) h.step();
    if (Scenes::activeScene().buildIndex != 0) state.SkipWithError("the first scene was left");
    state.counters["fragments"] = explosion->preparation->totalFrontTriangles;
}
BENCHMARK(BM_FirstSceneFrameUnderTheMeasuredLoad)->Unit(benchmark::kMicrosecond);

// A cold start offline without a cached picture: scene 0 builds, measures and hands over.
static void BM_OfflineColdStartToTheMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        Harness h;
        startOffline(h);
        int frames = 0;
        while (Scenes::activeScene().buildIndex != 1 && frames < 600) {
            h.step();
            ++frames;
        }
        if (Scenes::activeScene().buildIndex != 1) {
            state.SkipWithError("the main menu never came");
            return;
        }
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_OfflineColdStartToTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();

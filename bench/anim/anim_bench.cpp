// anim_bench: what one baby driver costs the CPU per frame. The generated figure sits on a car
// seat with its IK points as in a race; each iteration is one frame's animation work:
//   BM_DriverFrame     the animator's evaluation (pose, IK pass with the driver's goals and
//                      look-at) plus the bone palettes the GPU skins with, for all three meshes;
//   BM_PalettesOnly    the palettes alone (what skinning on the GPU leaves to the CPU);
//   BM_CpuSkinning     the whole surface skinned on the CPU instead (bakeMesh), for comparison.
#include <benchmark/benchmark.h>

#include "content/BabyDriver.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

namespace {

struct Seated {
    Harness h;
    content::BabyDriver baby;
    std::vector<SkinnedMeshRenderer*> renderers;
    Seated() {
        Log::setPrintLevel(LogLevel::Error);
        SceneObject* car = SceneObject::create("Car");
        SceneObject* model = SceneObject::create("buggy", car);
        SceneObject::create("SteeringWheel", model)->transform().setLocalPosition({0, 0.95f, 0.3f});
        SceneObject* seat = SceneObject::create("DriverSeat", car);
        seat->transform().setLocalPosition({0, 0.55f, -0.2f});
        baby = content::installBabyDriver(*car, *seat, nullptr, false);
        if (baby.figure) renderers = baby.figure->getComponentsInChildren<SkinnedMeshRenderer>();
        h.step(3);  // starts, seats and fits the hands
    }
};

void BM_DriverFrame(benchmark::State& state) {
    Seated s;
    if (!s.baby.animator) return state.SkipWithError("the baby's assets are missing");
    size_t bones = 0;
    for (auto _ : state) {
        s.baby.animator->evaluate(1.0f / 60.0f);
        for (auto* r : s.renderers) bones += r->skinPose()->bones.size();
    }
    benchmark::DoNotOptimize(bones);
}
BENCHMARK(BM_DriverFrame)->Unit(benchmark::kMicrosecond);

void BM_PalettesOnly(benchmark::State& state) {
    Seated s;
    if (!s.baby.animator) return state.SkipWithError("the baby's assets are missing");
    size_t bones = 0;
    for (auto _ : state)
        for (auto* r : s.renderers) bones += r->skinPose()->bones.size();
    benchmark::DoNotOptimize(bones);
}
BENCHMARK(BM_PalettesOnly)->Unit(benchmark::kMicrosecond);

void BM_CpuSkinning(benchmark::State& state) {
    Seated s;
    if (!s.baby.animator) return state.SkipWithError("the baby's assets are missing");
    Mesh out;
    size_t vertices = 0;
    for (auto _ : state)
        for (auto* r : s.renderers) {
            r->bakeMesh(out);
            vertices += out.vertices.size();
        }
    benchmark::DoNotOptimize(vertices);
    state.counters["vertices"] = static_cast<double>(vertices) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CpuSkinning)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

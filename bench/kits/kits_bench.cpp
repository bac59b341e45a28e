// Kit costs: a pool spawn and return, 1,000 running tweens per frame, 1,000 managed steps.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/ObjectPool.h"
#include "platform/kits/Tween.h"
#include "platform/kits/UpdateManager.h"

using namespace cc;

namespace {
SceneObject* blockTemplate() {
    SceneObject* t = SceneObject::createTemplate("Block");
    for (int i = 0; i < 4; ++i) SceneObject::create("Obstacle", t);
    return t;
}
struct Managed : Component {
    int steps = 0;
    void onCreate() override { UpdateManager::add(*this, [this] { ++steps; }); }
};
}  // namespace

// One spawn (placed under a parent) and one return of a block with four children.
static void BM_PoolSpawnAndReturn(benchmark::State& state) {
    Harness h;
    SceneObject* t = blockTemplate();
    SceneObject* road = SceneObject::create("Road");
    ObjectPool::prewarm("Blocks", *t, 30);
    float z = 0.0f;
    for (auto _ : state) {
        SceneObject* b = ObjectPool::spawn("Blocks", *t, Vector3(0, 0, z += 64.0f), Quat::identity(), road);
        ObjectPool::despawn(b);
    }
}
BENCHMARK(BM_PoolSpawnAndReturn)->Unit(benchmark::kNanosecond);

// One frame with 1,000 tweens moving (each restarted when it ends, so the count holds).
static void BM_ThousandTweensPerFrame(benchmark::State& state) {
    Harness h;
    std::vector<float> values(1000, 0.0f);
    std::function<void(int)> start = [&](int i) {
        Tween::fromTo(0.0f, 1.0f, 0.5f, [&values, i](float v) { values[i] = v; })
            .ease(i % 2 ? Ease::EaseIn : Ease::Default)
            .onComplete([&start, i] { start(i); });
    };
    for (int i = 0; i < 1000; ++i) start(i);
    for (auto _ : state) h.step();
    state.counters["tweens"] = Tween::activeCount();
}
BENCHMARK(BM_ThousandTweensPerFrame)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 components stepped by the update manager.
static void BM_ThousandManagedSteps(benchmark::State& state) {
    Harness h;
    for (int i = 0; i < 1000; ++i) SceneObject::create("m")->addComponent<Managed>();
    h.step();
    for (auto _ : state) h.step();
}
BENCHMARK(BM_ThousandManagedSteps)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Physics costs in a level-sized world: one driven car, 500 static colliders, 200 triggers.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/CarAutopilot.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TrackPieces.h"

using namespace cc;

namespace {
struct Level {
    explicit Level(double frameTime = 1.0 / 60.0) : h(config(frameTime)) {
        TrackPieces::ground("Ground", {0, 0, 0}, {1000, 1000});
        // Props and walls scattered beside a loop, coins and checkpoints on it.
        for (int i = 0; i < 500; ++i) {
            SceneObject* o = SceneObject::create("prop" + std::to_string(i));
            float a = static_cast<float>(i) * 0.7f;
            o->transform().setPosition({60.0f + 150.0f * std::cos(a) + static_cast<float>(i % 7), 1.0f,
                                        60.0f + 150.0f * std::sin(a) + static_cast<float>(i % 5)});
            o->addComponent<BoxCollider>()->setSize({2, 2, 2});
        }
        loop = TrackPieces::loopWaypoints({0, 0, 0}, 120.0f, 30.0f);
        for (int i = 0; i < 200; ++i) {
            SceneObject* t = SceneObject::create("coin" + std::to_string(i));
            t->setTag("Coin");
            Vector3 p = loop[static_cast<size_t>(i) % loop.size()];
            t->transform().setPosition(p + Vector3(static_cast<float>(i / static_cast<int>(loop.size())) - 3.0f, 1, 0));
            auto* s = t->addComponent<SphereCollider>();
            s->setIsTrigger(true);
        }
        car = CarBuilder::build("Car", {0, 0.3f, 5}, Quat::identity());
        car->addComponent<CarAutopilot>()->waypoints = loop;
        h.stepSeconds(3.0f);  // settle and get going
    }
    static EngineConfig config(double frameTime) {
        EngineConfig c;
        c.frameTime = frameTime;
        return c;
    }
    Harness h;
    std::vector<Vector3> loop;
    SceneObject* car = nullptr;
};
}  // namespace

// One fixed step of 0.02 s as the game runs it: frames of exactly one step each, so the car's
// controller and autopilot, the wheels, the solver and the contact callbacks all take part.
static void BM_FixedStepLevelWorld(benchmark::State& state) {
    Level level(0.02);
    PhysicsWorld& world = Physics::world();
    int64_t steps = world.stepCount();
    for (auto _ : state) level.h.step();
    state.counters["steps_per_frame"] = static_cast<double>(world.stepCount() - steps) / static_cast<double>(state.iterations());
    state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_FixedStepLevelWorld)->Unit(benchmark::kMicrosecond);

// One fixed step of a lone car held at full gas and full lock, the case where every tyre works
// at the edge of its grip (cornering first, drive from what is left).
static void BM_FixedStepCarAtTheGripLimit(benchmark::State& state) {
    Harness h(Level::config(0.02));
    TrackPieces::ground("Ground", {0, 0, 0}, {1000, 1000});
    SceneObject* car = CarBuilder::build("Car", {0, 0.3f, 5}, Quat::identity());
    auto* control = car->getComponent<CarController>();
    control->externalInputs = true;
    control->gasInput = 1.0f;
    control->steerInput = 1.0f;
    h.stepSeconds(3.0f);
    for (auto _ : state) h.step();
}
BENCHMARK(BM_FixedStepCarAtTheGripLimit)->Unit(benchmark::kMicrosecond);

// Whole engine frames of the same world at 60 frames a second (about 0.83 fixed steps each).
static void BM_EngineFrameLevelWorld(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.h.step();
}
BENCHMARK(BM_EngineFrameLevelWorld)->Unit(benchmark::kMicrosecond);

static void BM_RaycastDown(benchmark::State& state) {
    Level level;
    int i = 0;
    for (auto _ : state) {
        RaycastHit hit;
        float x = static_cast<float>(i++ % 300) - 150.0f;
        benchmark::DoNotOptimize(Physics::raycast({x, 20, 60}, {0, -1, 0}, hit, 50.0f));
    }
    state.counters["rays_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastDown);

static void BM_SphereCastAcross(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::sphereCast({-200, 1, 60}, 0.5f, {1, 0, 0}, hit, 400.0f));
    }
    state.counters["casts_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SphereCastAcross);

BENCHMARK_MAIN();

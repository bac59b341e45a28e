// Engine core costs: update dispatch, object churn, messages, waiting routines, prefs saves.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

namespace {
struct Tick : Component {
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};
struct Idle : Component {};
struct Answer : Component {
    int got = 0;
    // Registering in the constructor means each new Answer can receive the message at once, and
    // the create/destroy benchmark pays for a registration on each of its 1,000 objects.
    Answer() { on("VelmoraVideoAdFinished", &Answer::finished); }
    void finished(bool) { ++got; }
};
}  // namespace

// 10,000 updating components on 1,000 objects; reported per component update.
static void BM_UpdateDispatch(benchmark::State& state) {
    Harness h;
    for (int o = 0; o < 1000; ++o) {
        SceneObject* obj = SceneObject::create(std::string("o").append(std::to_string(o)));
        for (int c = 0; c < 10; ++c) obj->addComponent<Tick>();
    }
    h.step(2);  // starts run, unused callbacks drop out
    for (auto _ : state) h.step();
    // kIsRate divides the 10,000 updates per iteration by the elapsed time and kInvert flips the
    // result into seconds per update: a 50 us frame gives 5e-9, that is 5 ns.
    state.counters["ns_per_component_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

static void BM_CreateDestroy1000ObjectsWith3Components(benchmark::State& state) {
    Harness h;
    std::vector<SceneObject*> objs;
    // Reserved once, and clear() keeps the capacity, so the timed loop never pays for growing the
    // vector.
    objs.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            SceneObject* o = SceneObject::create("obj");
            o->addComponent<Tick>();
            o->addComponent<Idle>();
            o->addComponent<Answer>();
            objs.push_back(o);
        }
        for (SceneObject* o : objs) destroy(o);
        // The pointers are dropped before the step, so the next iteration destroys only the
        // objects it created itself.
        objs.clear();
        h.step();
    }
}
BENCHMARK(BM_CreateDestroy1000ObjectsWith3Components)->Unit(benchmark::kMicrosecond);

static void BM_ByNameMessage(benchmark::State& state) {
    Harness h;
    SceneObject* target = SceneObject::create("VelmoraVideoAds");
    // Idle registers no handler, so the target also carries a component that the message does not
    // concern.
    target->addComponent<Idle>();
    target->addComponent<Answer>();
    for (auto _ : state) benchmark::DoNotOptimize(target->sendMessage("VelmoraVideoAdFinished", true));
}
BENCHMARK(BM_ByNameMessage);

static void BM_Frame1000WaitingRoutines(benchmark::State& state) {
    Harness h;
    struct Waiter : Component {
        int resumed = 0;
        // Never returns: each resume counts once and suspends again, so the number of waiting
        // routines stays constant while frames are timed.
        Routine loop() {
            for (;;) {
                co_await NextFrame{};
                ++resumed;
            }
        }
    };
    auto* w = SceneObject::create("w")->addComponent<Waiter>();
    // All 1,000 routines run on one component and share its counter.
    for (int i = 0; i < 1000; ++i) w->startRoutine(w->loop());
    h.step();
    for (auto _ : state) h.step();
    state.counters["routines_per_frame"] = 1000;
}
BENCHMARK(BM_Frame1000WaitingRoutines)->Unit(benchmark::kMicrosecond);

static void BM_PrefsSave500KeysWithFsync(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "cc-bench-prefs").string();
    // Leftovers of an interrupted run are removed before opening, so the store holds just the 500
    // keys set below.
    std::filesystem::remove_all(dir);
    PrefsStore store;
    store.open(dir);
    for (int i = 0; i < 500; ++i) {
        // The remainder picks the type, giving 167 ints, 167 floats and 166 strings: key3 holds 3,
        // key4 holds 2.0 and key5 holds "value number 5".
        if (i % 3 == 0) store.setInt("key" + std::to_string(i), i);
        else if (i % 3 == 1) store.setFloat("key" + std::to_string(i), i * 0.5f);
        else store.setString("key" + std::to_string(i), "value number " + std::to_string(i));
    }
    for (auto _ : state) store.save(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave500KeysWithFsync)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

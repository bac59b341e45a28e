// What breaking a prop costs: preparing a 10,000-triangle mesh and exploding it in both kinds
// (with pieces per second), a frame of a Visual explosion in flight, and a physics step with
// the bodies of one Physics explosion alive (a race frame at 60 fps has 16.7 ms in all).
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/hazards/VMBasicMeshExploder.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

using namespace cc;
using namespace cc::game;

namespace {
// A sphere of about `triangles` triangles (segments x rings quads of two triangles).
std::shared_ptr<Mesh> sphereOf(int triangles) {
    const int rings = std::max(3, static_cast<int>(std::sqrt(triangles / 4.0)));
    return MeshShapes::sphere(1.5f, std::max(4, triangles / (2 * rings)), rings);
}

SceneObject* prop(const std::shared_ptr<Mesh>& mesh, ExplosionType type) {
    SceneObject* o = SceneObject::create("Prop");
    o->transform().setPosition(Vector3(0, 3, 0));
    o->addComponent<MeshFilter>()->setMesh(mesh);
    auto m = std::make_shared<Material>("Diffuse");
    m->setColor("_Color", Color(1, 1, 1, 1));
    o->addComponent<MeshRenderer>()->setSharedMaterial(m);
    o->addComponent<VMBasicMeshExploder>()->type = type;
    return o;
}

void ground() {
    SceneObject* g = SceneObject::create("Ground");
    auto* box = g->addComponent<BoxCollider>();
    box->setSize(Vector3(200, 1, 200));
    g->transform().setPosition(Vector3(0, -0.5f, 0));
}

int triangleCount(const Mesh& m) { return static_cast<int>(m.indexCount() / 3); }
}  // namespace

static void BM_Prepare10kTriangles(benchmark::State& state) {
    Harness h;
    auto mesh = sphereOf(10000);
    auto* exploder = prop(mesh, static_cast<ExplosionType>(state.range(0)))->getComponent<VMBasicMeshExploder>();
    for (auto _ : state) {
        exploder->PrepareWithoutCaching(mesh);
        benchmark::DoNotOptimize(exploder->preparation);
    }
    state.counters["triangles"] = triangleCount(*mesh);
    state.SetLabel(state.range(0) == 0 ? "Visual" : "Physics");
}
BENCHMARK(BM_Prepare10kTriangles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Explode() and the frame that follows, then the pieces are cleared away (not timed).
static void BM_Explode10kTriangles(benchmark::State& state) {
    const auto type = static_cast<ExplosionType>(state.range(0));
    auto mesh = sphereOf(10000);
    int64_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Harness h;
            SceneObject* o = prop(mesh, type);
            h.step();
            state.ResumeTiming();
            o->getComponent<VMBasicMeshExploder>()->Explode();
            h.step();
            pieces += triangleCount(*mesh);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["pieces/s"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kIsRate);
    state.SetLabel(type == ExplosionType::Visual ? "Visual" : "Physics");
}
BENCHMARK(BM_Explode10kTriangles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame while a 10,000-triangle Visual explosion flies (every vertex moves).
static void BM_VisualExplosionFrame(benchmark::State& state) {
    Harness h;
    auto mesh = sphereOf(10000);
    SceneObject* o = prop(mesh, ExplosionType::Visual);
    o->getComponent<VMBasicMeshExploder>()->fadeTime = 1e6f;  // stays in the air while measured
    h.step();
    o->getComponent<VMBasicMeshExploder>()->Explode();
    for (auto _ : state) h.step();
    state.counters["triangles"] = triangleCount(*mesh);
}
BENCHMARK(BM_VisualExplosionFrame)->Unit(benchmark::kMicrosecond);

// A frame (at least one physics step) with the bodies of one Physics explosion of a prop of
// about `range` triangles falling and bouncing on the ground.
static void BM_PhysicsFrameWithPiecesAlive(benchmark::State& state) {
    Harness h;
    ground();
    auto mesh = sphereOf(static_cast<int>(state.range(0)));
    SceneObject* o = prop(mesh, ExplosionType::Physics);
    auto* exploder = o->getComponent<VMBasicMeshExploder>();
    exploder->useGravity = true;
    exploder->fadeTime = 1e6f;
    h.step();
    exploder->Explode();
    h.step(30);  // the pieces are in the air and landing
    for (auto _ : state) h.step();
    state.counters["pieces"] = triangleCount(*mesh);
}
BENCHMARK(BM_PhysicsFrameWithPiecesAlive)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

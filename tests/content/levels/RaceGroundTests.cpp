// The ground of the race levels as a player sees it: the sea meets the island's shore all round,
// with no gap to the void between the beach and the water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/GroundMeshes.h"
#include "content/LevelLayout.h"
#include "content/RaceRoad.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;

namespace {

// The triangles of every drawn mesh on `root` and below it, in world space.
struct WorldTriangles {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};
WorldTriangles drawnTriangles(SceneObject& root) {
    WorldTriangles out;
    std::vector<MeshFilter*> filters = root.getComponentsInChildren<MeshFilter>();
    for (MeshFilter* f : filters) {
        auto* r = f->getComponent<MeshRenderer>();
        if (!r || !r->isActiveAndEnabled() || !f->sharedMesh) continue;
        const Matrix4 m = f->transform().localToWorldMatrix();
        const int base = static_cast<int>(out.vertices.size());
        for (const Vector3& v : f->sharedMesh->vertices) out.vertices.push_back(Mat::transformPoint(m, v));
        for (int s = 0; s < f->sharedMesh->subMeshCount(); ++s)
            for (uint32_t i : f->sharedMesh->triangles(s)) out.triangles.push_back(base + static_cast<int>(i));
    }
    return out;
}

// Whether a drawn triangle lies over (x, z), looked up through the ground's own grid of
// triangles.
bool covers(const IslandGround& drawn, float x, float z) { return drawn.heightAt(x, z, -1e6f) > -1e5f; }

// Every point of a metre grid over `extent` (a square about the origin) where the island drawn
// as `island` lies below the water (or is not there at all) must have sea over it. Returns the
// first point that does not, or an empty text.
std::string firstDryGap(const WorldTriangles& island, const WorldTriangles& seaTriangles, float seaLevel, float extent) {
    const IslandGround ground(island.vertices, island.triangles), sea(seaTriangles.vertices, seaTriangles.triangles);
    for (float x = -extent; x <= extent; x += 1.0f)
        for (float z = -extent; z <= extent; z += 1.0f) {
            if (ground.heightAt(x, z, seaLevel - 100.0f) >= seaLevel) continue;
            if (!covers(sea, x, z)) return "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
        }
    return {};
}

}  // namespace

// The four island themes (and their island sizes): from the beach out to the horizon there is
// water wherever the island dips under it.
TEST(RaceGround, TheSeaMeetsTheShoreAllRoundOnEveryTheme) {
    cc::test::RaceLevelRun r;
    for (int level : {1, 7, 12, 17}) {
        r.open(level);
        SceneObject* island = SceneObject::find("island_empty");
        SceneObject* water = SceneObject::find("Water");
        ASSERT_NE(island, nullptr);
        ASSERT_NE(water, nullptr);
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        const float seaLevel = water->transform().position().y;
        const WorldTriangles ground = drawnTriangles(*island), seaTriangles = drawnTriangles(*water);
        const IslandGround sea(seaTriangles.vertices, seaTriangles.triangles);
        ASSERT_FALSE(ground.triangles.empty());
        const float extent = 1.4f * std::max(layout.islandRx, layout.islandRz);
        EXPECT_EQ(firstDryGap(ground, seaTriangles, seaLevel, extent), "") << "level " << level << ": no sea here";
        // The sea still reaches out to where the square of it ended.
        const float far = 3.9f * std::max(layout.islandRx, layout.islandRz) * 0.5f;
        for (const Vector2& p : {Vector2(far, far), Vector2(-far, far), Vector2(far, -far), Vector2(-far, -far)})
            EXPECT_TRUE(covers(sea, p.x, p.y)) << "level " << level << " at " << p.x << ", " << p.y;
    }
}

// A small made-up island: a dome, a dome with a lagoon at its middle (water at the centre: no
// hole at all), and no island. Each gets sea everywhere the ground dips under the water.
TEST(RaceGround, TheSeaAroundAnyIslandLeavesNoGapToTheShore) {
    auto dome = [](float lagoon) {
        auto mesh = MeshShapes::plane(60.0f, 30);
        for (Vector3& v : mesh->vertices) {
            const float r = std::hypot(v.x, v.z);
            v.y = 2.0f - r * r / 200.0f - (r < 6.0f ? lagoon : 0.0f);  // the shore at r = 20
        }
        WorldTriangles t;
        t.vertices = mesh->vertices;
        for (uint32_t i : mesh->triangles()) t.triangles.push_back(static_cast<int>(i));
        return t;
    };
    struct Case {
        const char* name;
        WorldTriangles island;
    };
    for (const Case& c : {Case{"dome", dome(0.0f)}, Case{"lagoon", dome(5.0f)}, Case{"none", WorldTriangles{}}}) {
        const IslandGround seen(c.island.vertices, c.island.triangles);
        std::shared_ptr<Mesh> mesh = seaAroundIsland(120.0f, 0.0f, seen, 0.15f);
        WorldTriangles seaTriangles;
        seaTriangles.vertices = mesh->vertices;
        for (uint32_t i : mesh->triangles()) seaTriangles.triangles.push_back(static_cast<int>(i));
        const IslandGround sea(seaTriangles.vertices, seaTriangles.triangles);
        if (!c.island.triangles.empty()) {
            EXPECT_EQ(firstDryGap(c.island, seaTriangles, 0.0f, 59.0f), "") << c.name;
        }
        for (const Vector2& p : {Vector2(59, 59), Vector2(-59, 0), Vector2(0, -59), Vector2(30, 40)})
            EXPECT_TRUE(covers(sea, p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
        // Each face points up, so the sea is not culled away from above.
        const std::vector<int>& t = seaTriangles.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3& a = seaTriangles.vertices[static_cast<size_t>(t[i])];
            const Vector3& b = seaTriangles.vertices[static_cast<size_t>(t[i + 1])];
            const Vector3& d = seaTriangles.vertices[static_cast<size_t>(t[i + 2])];
            ASSERT_GT(glm::cross(b - a, d - a).y, 0.0f) << c.name;
        }
    }
}

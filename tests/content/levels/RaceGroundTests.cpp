// The ground of the race levels as a player sees it: the sea meets the island's shore all round,
// with no gap to the void between the beach and the water; the island, drawn in pieces without
// the ground under the road and the sea, looks from above exactly as the whole island did;
// and a piece the camera turned away from comes back when it turns to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/GroundMeshes.h"
#include "content/LevelLayout.h"
#include "content/RaceRoad.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderList.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;

namespace {

// Triangles in world space, and the highest of them over a ground point: a point counts as
// under a triangle up to a millimetre outside its edges and corners.
class Surface {
public:
    void add(const Mesh& mesh, const Matrix4& toWorld) {
        const auto base = static_cast<uint32_t>(vertices_.size());
        for (const Vector3& v : mesh.vertices) vertices_.push_back(Mat::transformPoint(toWorld, v));
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            for (uint32_t i : mesh.triangles(s)) triangles_.push_back(base + i);
        cells_.clear();
    }
    // Every drawn mesh on `root` and below it.
    void addDrawn(SceneObject& root) {
        for (MeshFilter* f : root.getComponentsInChildren<MeshFilter>()) {
            auto* r = f->getComponent<MeshRenderer>();
            if (r && r->isActiveAndEnabled() && f->sharedMesh) add(*f->sharedMesh, f->transform().localToWorldMatrix());
        }
    }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    std::optional<float> top(float x, float z) const {
        if (cells_.empty()) file();
        auto cell = cells_.find(key(x, z));
        if (cell == cells_.end()) return std::nullopt;
        std::optional<float> best;
        for (size_t t : cell->second) {
            const Vector3 &a = vertices_[triangles_[t]], &b = vertices_[triangles_[t + 1]], &c = vertices_[triangles_[t + 2]];
            constexpr float kMm = 1e-3f;
            if (x < std::min({a.x, b.x, c.x}) - kMm || x > std::max({a.x, b.x, c.x}) + kMm ||
                z < std::min({a.z, b.z, c.z}) - kMm || z > std::max({a.z, b.z, c.z}) + kMm)
                continue;
            const float d = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
            // A sliver narrower than the tolerance (where a cut passes a corner) is left to its
            // neighbours: its slope across is not known well enough to carry a height a millimetre out.
            const float longest = std::max({std::hypot(b.x - a.x, b.z - a.z), std::hypot(c.x - b.x, c.z - b.z), std::hypot(a.x - c.x, a.z - c.z)});
            if (std::abs(d) <= kMm * longest) continue;
            // Signed distances to the three edges, inside positive.
            auto inside = [&](const Vector3& p, const Vector3& q) {
                const float len = std::hypot(q.x - p.x, q.z - p.z);
                return ((q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x)) * (d > 0 ? 1.0f : -1.0f) / std::max(len, 1e-9f);
            };
            if (inside(a, b) < -kMm || inside(b, c) < -kMm || inside(c, a) < -kMm) continue;
            const float wb = ((x - a.x) * (c.z - a.z) - (z - a.z) * (c.x - a.x)) / d;
            const float wc = ((b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x)) / d;
            const float y = a.y + (b.y - a.y) * wb + (c.y - a.y) * wc;
            if (!best || y > *best) best = y;
        }
        return best;
    }

private:
    static constexpr float kCell = 4.0f;
    static long long key(float x, float z) {
        return (static_cast<long long>(std::floor(x / kCell)) << 32) ^ (static_cast<long long>(std::floor(z / kCell)) & 0xffffffff);
    }
    void file() const {
        for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
            for (size_t k = 0; k < 3; ++k) {
                const Vector3& v = vertices_[triangles_[t + k]];
                x0 = std::min(x0, v.x - 0.01f), x1 = std::max(x1, v.x + 0.01f);
                z0 = std::min(z0, v.z - 0.01f), z1 = std::max(z1, v.z + 0.01f);
            }
            for (float cx = std::floor(x0 / kCell); cx <= std::floor(x1 / kCell); ++cx)
                for (float cz = std::floor(z0 / kCell); cz <= std::floor(z1 / kCell); ++cz)
                    cells_[key(cx * kCell, cz * kCell)].push_back(t);
        }
    }
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> triangles_;
    mutable std::unordered_map<long long, std::vector<size_t>> cells_;
};

// Every point of a metre grid over `extent` (a square about the origin) where nothing of
// `ground` stands above the water must have sea over it. Returns the first point that does not,
// or an empty text.
std::string firstDryGap(const Surface& ground, const Surface& sea, float seaLevel, float extent) {
    for (float x = -extent; x <= extent; x += 1.0f)
        for (float z = -extent; z <= extent; z += 1.0f) {
            const std::optional<float> y = ground.top(x, z);
            if (y && *y >= seaLevel) continue;
            if (!sea.top(x, z)) return "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
        }
    return {};
}

}  // namespace

// The four island themes (and their island sizes): from the beach out to the horizon there is
// water wherever the island (or the road on it) dips under it.
TEST(RaceGround, TheSeaMeetsTheShoreAllRoundOnEveryTheme) {
    cc::test::RaceLevelRun r;
    for (int level : {1, 7, 12, 17}) {
        r.open(level);
        SceneObject* island = SceneObject::find("island_empty");
        SceneObject* road = SceneObject::find("Road");
        SceneObject* water = SceneObject::find("Water");
        ASSERT_NE(island, nullptr);
        ASSERT_NE(road, nullptr);
        ASSERT_NE(water, nullptr);
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        const float seaLevel = water->transform().position().y;
        Surface ground, sea;
        ground.addDrawn(*island);
        ground.addDrawn(*road);
        sea.addDrawn(*water);
        ASSERT_FALSE(ground.triangles().empty());
        const float extent = 1.4f * std::max(layout.islandRx, layout.islandRz);
        EXPECT_EQ(firstDryGap(ground, sea, seaLevel, extent), "") << "level " << level << ": no sea here";
        // The sea still reaches out to where the square of it ended.
        const float far = 3.9f * std::max(layout.islandRx, layout.islandRz) * 0.5f;
        for (const Vector2& p : {Vector2(far, far), Vector2(-far, far), Vector2(far, -far), Vector2(-far, -far)})
            EXPECT_TRUE(sea.top(p.x, p.y)) << "level " << level << " at " << p.x << ", " << p.y;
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
        Surface s;
        s.add(*mesh, Matrix4(1.0f));
        return s;
    };
    struct Case {
        const char* name;
        Surface island;
    };
    for (const Case& c : {Case{"dome", dome(0.0f)}, Case{"lagoon", dome(5.0f)}, Case{"none", Surface{}}}) {
        std::vector<int> tris(c.island.triangles().begin(), c.island.triangles().end());
        const IslandGround seen(c.island.vertices(), tris);
        Surface sea;
        sea.add(*seaAroundIsland(120.0f, 0.0f, seen, 0.15f), Matrix4(1.0f));
        EXPECT_EQ(firstDryGap(c.island, sea, 0.0f, 59.0f), "") << c.name;
        for (const Vector2& p : {Vector2(59, 59), Vector2(-59, 0), Vector2(0, -59), Vector2(30, 40)})
            EXPECT_TRUE(sea.top(p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
        // Each face points up, so the sea is not culled away from above.
        const std::vector<uint32_t>& t = sea.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 &a = sea.vertices()[t[i]], &b = sea.vertices()[t[i + 1]], &d = sea.vertices()[t[i + 2]];
            ASSERT_GT(glm::cross(b - a, d - a).y, 0.0f) << c.name;
        }
    }
}

// Over the road and a band beside it (a quarter metre apart, where the ground under the road
// was cut away), and over the whole island (two metres apart): what is seen from above, the
// road, the sea or the island, and at what height, is what the whole island showed under them.
TEST(RaceGround, TheIslandInPiecesLooksAsTheWholeIslandDid) {
    cc::test::RaceLevelRun r;
    for (int level : {1, 7, 12, 17}) {
        r.open(level);
        SceneObject* island = SceneObject::find("island_empty");
        SceneObject* roadObject = SceneObject::find("Road");
        ASSERT_NE(island, nullptr);
        ASSERT_NE(roadObject, nullptr);
        auto* own = island->getComponent<MeshFilter>();  // the island object keeps the whole island
        ASSERT_TRUE(own && own->sharedMesh);
        SceneObject* water = SceneObject::find("Water");
        ASSERT_NE(water, nullptr);
        Surface before, after, road, sea;
        before.add(*own->sharedMesh, island->transform().localToWorldMatrix());
        after.addDrawn(*island);
        road.addDrawn(*roadObject);
        sea.addDrawn(*water);
        int changed = 0, underRoad = 0, underSea = 0;
        std::string first;
        auto check = [&](float x, float z) {
            const std::optional<float> was = before.top(x, z), is = after.top(x, z), r = road.top(x, z), w = sea.top(x, z);
            const bool roadOnTop = r && (!was || *r >= *was);
            const bool seaOnTop = w && was && *w > *was && !roadOnTop;
            underRoad += roadOnTop && was;
            underSea += seaOnTop;
            // Where the road or the sea was on top the island under it may go; elsewhere the same
            // surface shows.
            const bool same = roadOnTop  ? (!is || *is <= *r)
                              : seaOnTop ? (!is || std::abs(*is - *was) < 1e-3f)
                                         : (was.has_value() == is.has_value() && (!was || std::abs(*is - *was) < 1e-3f));
            if (!same && changed++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(z) + "): island " + std::to_string(was.value_or(NAN)) +
                        " -> " + std::to_string(is.value_or(NAN)) + ", road " + std::to_string(r.value_or(NAN));
        };
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        const RoadShape shape = roadShape(layout, IslandSurfaces{});  // where it runs; its heights do not matter here
        for (size_t j = 0; j < shape.samples.size(); ++j) {
            const RoadSample &s = shape.samples[j], &n = shape.samples[(j + 1) % shape.samples.size()];
            for (float along = 0.0f; along < 1.0f; along += 0.25f) {
                const Vector3 centre = s.centre + (n.centre - s.centre) * along;
                const Vector3 right = glm::normalize(s.right + (n.right - s.right) * along);
                for (float o = -shape.halfWidth - 2.0f; o <= shape.halfWidth + 2.0f; o += 0.25f)
                    check(centre.x + right.x * o, centre.z + right.z * o);
            }
        }
        const float extent = 1.3f * std::max(layout.islandRx, layout.islandRz);
        for (float x = -extent; x <= extent; x += 2.0f)
            for (float z = -extent; z <= extent; z += 2.0f) check(x, z);
        EXPECT_GT(underRoad, 1000) << "level " << level;
        EXPECT_GT(underSea, 1000) << "level " << level;
        EXPECT_EQ(changed, 0) << "level " << level << ", first at " << first;
    }
}

// The camera turned all the way round where the race starts: every piece of the island with a
// corner in its view is drawn, and a piece it turned from (culled, so its vertices cost
// nothing) is drawn again once it turns back.
TEST(RaceGround, AnIslandPieceTheCameraTurnsToIsDrawn) {
    cc::test::RaceLevelRun r;
    r.open(7);
    Camera* camera = Camera::main();
    SceneObject* island = SceneObject::find("island_empty");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(island, nullptr);
    std::vector<MeshFilter*> pieces;
    for (MeshFilter* f : island->getComponentsInChildren<MeshFilter>())
        if (f->getComponent<MeshRenderer>()) pieces.push_back(f);
    ASSERT_GT(pieces.size(), 4u);
    const Vector3 eye = camera->transform().position();
    std::vector<int> culled(pieces.size(), 0), back(pieces.size(), 0);
    for (int step = 0; step <= 12; ++step) {  // round once, then on to where it turned first
        camera->transform().setPositionAndRotation(eye, Quat::Euler(15.0f, 45.0f * static_cast<float>(step % 8), 0.0f));
        const RenderList list = buildRenderList(*camera);
        const Frustum view = Frustum::fromMatrix(camera->projectionMatrix() * camera->worldToCameraMatrix());
        for (size_t i = 0; i < pieces.size(); ++i) {
            bool listed = false;
            for (const DrawItem& item : list.opaque) listed = listed || item.renderer == pieces[i]->getComponent<MeshRenderer>();
            bool inView = false;
            const Matrix4 m = pieces[i]->transform().localToWorldMatrix();
            for (const Vector3& v : pieces[i]->sharedMesh->vertices)
                if (view.intersectsSphere(Mat::transformPoint(m, v), 0.0f)) {
                    inView = true;
                    break;
                }
            EXPECT_TRUE(listed || !inView) << "piece " << i << " in view but not drawn, turn " << step;
            if (step >= 8 && listed && culled[i] > 0) ++back[i];
            if (!listed) ++culled[i];
        }
    }
    int cameBack = 0;
    for (int n : back) cameBack += n > 0;
    EXPECT_GT(cameBack, 0) << "no piece was culled and drawn again";
}

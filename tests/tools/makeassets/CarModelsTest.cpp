// The generated car models: smooth, told apart by their shapes, and built round the points the
// catalogue fits the seat, exhausts and wheels to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/CarDesigns.h"
#include "platform/render/Mesh.h"
#include "tools/makeassets/CarMeshes.h"

using namespace cc;

namespace {
using content::CarDetail;
constexpr CarDetail kDetails[] = {CarDetail::Garage, CarDetail::Race};
const char* detailName(CarDetail d) { return d == CarDetail::Race ? "race" : "garage"; }

std::vector<std::shared_ptr<Mesh>> models(CarDetail detail) {
    std::vector<std::shared_ptr<Mesh>> out;
    for (int i = 0; i < static_cast<int>(content::carDesigns().size()); ++i)
        out.push_back(makeassets::carModelMesh(i, detail));
    return out;
}
std::vector<std::shared_ptr<Mesh>> models() {
    std::vector<std::shared_ptr<Mesh>> out;
    for (CarDetail d : kDetails)
        for (auto& m : models(d)) out.push_back(m);
    return out;
}

// Edges of a sub-mesh's faces with no face on their other side, or whose face there is turned
// the other way: a hole or a part inside out, through which the sky shows. Corners are matched by
// place, so the seam of a turned part counts as closed.
int openEdges(const Mesh& m, int sub) {
    using Key = std::tuple<long, long, long>;
    auto key = [&](uint32_t i) {
        auto q = [](float f) { return std::lround(f * 100000.0f); };
        return Key(q(m.vertices[i].x), q(m.vertices[i].y), q(m.vertices[i].z));
    };
    std::map<std::pair<Key, Key>, int> balance;
    const auto& t = m.triangles(sub);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Key k[3] = {key(t[i]), key(t[i + 1]), key(t[i + 2])};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
        for (int e = 0; e < 3; ++e) {
            const Key &a = k[e], &b = k[(e + 1) % 3];
            if (a < b) ++balance[{a, b}];
            else --balance[{b, a}];
        }
    }
    int open = 0;
    for (const auto& [edge, n] : balance) open += std::abs(n);
    return open;
}

// Distance along a ray to the first triangle of a sub-mesh it meets (a large value for none).
float rayHit(const Mesh& m, int sub, const Vector3& from, const Vector3& dir) {
    float best = 1e9f;
    const auto& t = m.triangles(sub);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = m.vertices[t[i]], e1 = m.vertices[t[i + 1]] - a, e2 = m.vertices[t[i + 2]] - a;
        const Vector3 p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-9f) continue;
        const Vector3 s = from - a;
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det, d = glm::dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && d > 0) best = std::min(best, d);
    }
    return best;
}
}  // namespace

TEST(CarModels, PaintedBodiesAreSmoothEvenAcrossTheirRoundedEdges) {
    for (const auto& m : models()) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->subMeshCount(), 3) << m->name();
        EXPECT_GT(m->triangles(0).size(), 300u) << m->name();
        EXPECT_GT(m->triangles(1).size(), 300u) << m->name();
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        // Where two triangles meet along an edge, they share its normals: an edge whose two
        // sides carry different normals would show as a crease.
        using Key = std::tuple<long, long, long>;
        auto key = [&](uint32_t i) {
            auto q = [](float f) { return std::lround(f * 100000.0f); };
            return Key(q(m->vertices[i].x), q(m->vertices[i].y), q(m->vertices[i].z));
        };
        std::map<std::pair<Key, Key>, std::pair<uint32_t, uint32_t>> edges;
        int creases = 0;
        const auto& tris = m->triangles(0);
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                uint32_t a = tris[t + e], b = tris[t + (e + 1) % 3];
                if (key(b) < key(a)) std::swap(a, b);
                auto [it, fresh] = edges.emplace(std::make_pair(key(a), key(b)), std::make_pair(a, b));
                if (fresh) continue;
                if (glm::dot(m->normals[it->second.first], m->normals[a]) < 0.95f ||
                    glm::dot(m->normals[it->second.second], m->normals[b]) < 0.95f)
                    ++creases;
            }
        EXPECT_EQ(creases, 0) << m->name();
        // Normals point away from the body: the top of the car faces the sky.
        uint32_t top = m->triangles(0)[0];
        for (uint32_t i : m->triangles(0))
            if (m->vertices[i].y > m->vertices[top].y) top = i;
        EXPECT_GT(m->normals[top].y, 0.9f) << m->name();
    }
}

TEST(CarModels, EveryTwoModelsDifferInLengthHeightOrWidth) {
    for (CarDetail detail : kDetails) {
    SCOPED_TRACE(detailName(detail));
    const auto all = models(detail);
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) {
            const Vector3 ea = all[a]->bounds().extents, eb = all[b]->bounds().extents;
            float most = 0.0f;
            for (int k = 0; k < 3; ++k) most = std::max(most, std::fabs(ea[k] - eb[k]) / std::max(ea[k], eb[k]));
            EXPECT_GT(most, 0.15f) << all[a]->name() << " and " << all[b]->name() << " look alike";
        }
    }
}

TEST(CarModels, SeatExhaustsAndWheelsSitWhereTheCatalogueFitsThem) {
    for (CarDetail detail : kDetails) {
    const auto all = models(detail);
    for (size_t i = 0; i < all.size(); ++i) {
        const content::CarDesign& d = content::carDesigns()[i];
        const Mesh& m = *all[i];
        const Bounds& b = m.bounds();
        SCOPED_TRACE(std::string(d.name) + " " + detailName(detail));
        // The seat cushion is just under the hips, the steering wheel in front of them.
        EXPECT_LT(rayHit(m, 1, d.seat, Vector3(0, -1, 0)), 0.15f);
        EXPECT_GT(d.steering.z, d.seat.z);
        // The exhausts' mouths are at the tips, at the back of the car.
        for (float sx : {1.0f, -1.0f}) {
            const Vector3 tip(d.exhaust.x * sx, d.exhaust.y, d.exhaust.z);
            EXPECT_LT(rayHit(m, 1, tip + Vector3(0, 0.3f, 0.03f), Vector3(0, -1, 0)), 0.25f) << "no pipe at the tip";
            EXPECT_LT(tip.z, b.min().z + 0.15f);
        }
        // The body clears the ground and the wheels stand under it, inside its length.
        EXPECT_GT(b.min().y, 0.05f);
        EXPECT_LT(d.frontAxleZ + d.frontRadius, b.max().z + 0.3f);
        EXPECT_GT(d.rearAxleZ - d.rearRadius, b.min().z - 0.3f);
        EXPECT_LT(b.min().y, 2.0f * std::max(d.frontRadius, d.rearRadius));
    }
    }
    // The monster truck's wheels are the biggest, the buggy's rear tyres bigger than its front.
    const auto& ds = content::carDesigns();
    for (size_t i = 0; i + 1 < ds.size(); ++i) EXPECT_GT(ds[3].rearRadius, ds[i].rearRadius);
    EXPECT_GT(ds[0].rearRadius, ds[0].frontRadius);
}

TEST(CarModels, WheelIsARoundTyreOnItsAxle) {
    for (CarDetail detail : kDetails) {
        SCOPED_TRACE(detailName(detail));
        auto w = makeassets::carWheelMesh(detail);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->subMeshCount(), 1);
        EXPECT_NEAR(w->bounds().extents.y, 1.0f, 0.01f);
        EXPECT_NEAR(w->bounds().extents.z, 1.0f, 0.01f);
        EXPECT_NEAR(w->bounds().extents.x, 0.5f, 0.05f);
        EXPECT_EQ(w->colors.size(), w->vertices.size());
        EXPECT_EQ(openEdges(*w, 0), 0) << "the wheel has a hole";
    }
}

TEST(CarModels, RaceModelsKeepTheGarageShapeAndCloseEverywhere) {
    const auto garage = models(CarDetail::Garage), race = models(CarDetail::Race);
    for (size_t i = 0; i < garage.size(); ++i) {
        SCOPED_TRACE(content::carDesigns()[i].name);
        // The race's model fills the same box as the garage's: the same silhouette, only cut
        // more coarsely.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(race[i]->bounds().min()[k], garage[i]->bounds().min()[k], 0.03f) << "axis " << k;
            EXPECT_NEAR(race[i]->bounds().max()[k], garage[i]->bounds().max()[k], 0.03f) << "axis " << k;
        }
        // It keeps its parts: paint, trim and the same glass.
        for (int sub = 0; sub < 3; ++sub)
            EXPECT_EQ(race[i]->triangles(sub).empty(), garage[i]->triangles(sub).empty()) << "sub-mesh " << sub;
        for (const auto& m : {garage[i], race[i]})
            for (int sub = 0; sub < m->subMeshCount(); ++sub)
                EXPECT_EQ(openEdges(*m, sub), 0) << m->name() << " sub-mesh " << sub << " has a hole";
    }
}

// The roads of every shipped level as the car's physics meets them: no step at a road edge a
// car cannot climb, ramps on straights facing the way the road runs, and props that are solid
// and stand off the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "content/RaceRoad.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;

namespace {

constexpr float kCarLength = 4.5f;
// The highest rise over a quarter metre a car drives up (a low kerb or a 25 degree slope).
constexpr float kClimbable = 0.12f;

bool isAny(Collider& c, std::initializer_list<const char*> tags) {
    SceneObject& o = c.sceneObject();
    for (const char* t : tags)
        if (o.compareTag(t) || o.transform().root().sceneObject().compareTag(t)) return true;
    return false;
}

// Whether (x, z) lies under the road or its kerbs as drawn (the road is only seen; the wheels
// roll on the ground it covers).
bool onRoad(const Mesh& road, float x, float z) {
    const std::vector<uint32_t>& t = road.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 &a = road.vertices[t[i]], &b = road.vertices[t[i + 1]], &c = road.vertices[t[i + 2]];
        auto side = [&](const Vector3& p, const Vector3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

// The surface height a wheel meets at (x, z), or NaN where the ray meets something that is
// not ground (a ramp, the car, a ball) or nothing.
float surface(float x, float z) {
    RaycastHit hit;
    if (!PhysicsWorld::current().raycast(Vector3(x, 30.0f, z), Vector3(0, -1, 0), hit, 60.0f, kDefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore))
        return NAN;
    if (isAny(*hit.collider, {"ramp", "Player", "beachball", "pillar", "crate", "palm", "rock", "totem", "demolition", "itembox"}))
        return NAN;
    return hit.point.y;
}

}  // namespace

// One engine loads the levels in turn (its assets stay loaded), as the game does.
TEST(RaceRoad, EveryLevelsRoadEdgeIsFlushOrAKerbACarClimbs) {
    cc::test::RaceLevelRun r;
    for (int level = 1; level <= 20; ++level) {
        r.open(level);
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        const float edge = layout.trackWidth * 0.5f;
        int walked = 0, steps = 0;
        std::string where;
        // Across each edge every three metres along the loop (corners round inwards, so from
        // well inside the corner line to well off the road), a quarter metre at a time.
        for (size_t i = 0; i < layout.track.size(); ++i) {
            const LayoutPlace& a = layout.track[i];
            const LayoutPlace& b = layout.track[(i + 1) % layout.track.size()];
            const Vector3 d(b.x - a.x, 0, b.z - a.z);
            const float len = glm::length(d);
            const Vector3 fwd = d / len, right(fwd.z, 0, -fwd.x);
            for (float s = 0; s < len; s += 3.0f)
                for (float side : {-1.0f, 1.0f}) {
                    const Vector3 c = Vector3(a.x, 0, a.z) + fwd * s;
                    float before = NAN;
                    for (float o = edge - 6.0f; o <= edge + 4.0f; o += 0.25f) {
                        const Vector3 p = c + right * (side * o);
                        const float y = surface(p.x, p.z);
                        if (!std::isnan(y) && !std::isnan(before) && std::abs(y - before) > kClimbable) {
                            ++steps;
                            if (where.empty())
                                where = "step of " + std::to_string(std::abs(y - before)) + " m at (" +
                                        std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
                        }
                        before = y;
                        ++walked;
                    }
                }
        }
        EXPECT_GT(walked, 1000) << "level " << level;
        EXPECT_EQ(steps, 0) << "level " << level << ": " << where;
    }
}

TEST(RaceRoad, RampsSitOnStraightsAwayFromCornersAndFaceTheRoad) {
    int ramps = 0;
    for (int level = 1; level <= 20; ++level) {
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        const size_t n = layout.track.size();
        for (const LayoutRamp& r : layout.ramps) {
            ++ramps;
            // The segment the ramp lies on: the nearest to its centre.
            size_t seg = 0;
            float best = 1e30f, along = 0;
            for (size_t i = 0; i < n; ++i) {
                const LayoutPlace& a = layout.track[i];
                const LayoutPlace& b = layout.track[(i + 1) % n];
                const Vector3 ab(b.x - a.x, 0, b.z - a.z), ap(r.at.x - a.x, 0, r.at.z - a.z);
                const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                const float dist = glm::length(ap - ab * t);
                if (dist < best) best = dist, seg = i, along = t * glm::length(ab);
            }
            const LayoutPlace& a = layout.track[seg];
            const LayoutPlace& b = layout.track[(seg + 1) % n];
            const LayoutPlace& before = layout.track[(seg + n - 1) % n];
            const LayoutPlace& after = layout.track[(seg + 2) % n];
            const float len = std::hypot(b.x - a.x, b.z - a.z);
            // A corner's rounding reaches at most this far along the road.
            auto rounding = [](const LayoutPlace& p, const LayoutPlace& q, const LayoutPlace& s) {
                const Vector3 d0 = glm::normalize(Vector3(q.x - p.x, 0, q.z - p.z)), d1 = glm::normalize(Vector3(s.x - q.x, 0, s.z - q.z));
                return 12.0f * std::tan(std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f)) * 0.5f);
            };
            const std::string what = layout.file + ": ramp at " + std::to_string(r.at.x) + " " + std::to_string(r.at.z);
            EXPECT_LE(best + r.width(layout.trackWidth) * 0.5f, layout.trackWidth * 0.5f) << what << " is off the road";
            EXPECT_GE(along - r.length * 0.5f, rounding(before, a, b) + kCarLength) << what << " is too near the corner before it";
            EXPECT_GE(len - along - r.length * 0.5f, rounding(a, b, after) + kCarLength) << what << " is too near the corner after it";
            const float heading = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
            EXPECT_LT(std::abs(std::remainder(r.at.heading - heading, 360.0f)), 10.0f) << what << " does not face the road";
        }
    }
    EXPECT_GE(ramps, 10);
}

TEST(RaceRoad, PillarsCratesPalmsAndRocksAreSolidAndStandOffTheRoad) {
    cc::test::RaceLevelRun r;
    for (int level = 1; level <= 20; ++level) {
        r.open(level);
        const Mesh& road = *SceneObject::find("Road")->getComponent<MeshFilter>()->mesh();
        int props = 0;
        for (const char* tag : {"pillar", "crate", "palm", "rock"})
            for (SceneObject* prop : SceneObject::findObjectsWithTag(tag)) {
                ++props;
                const std::string what = "level " + std::to_string(level) + " " + prop->name();
                const Vector3 at = prop->transform().position();
                // Solid: a ray at a car's knee height, half a metre above its base or centre,
                // stops at it.
                RaycastHit hit;
                const Vector3 from = Vector3(at.x - 2.5f, at.y + 0.5f, at.z);
                ASSERT_TRUE(PhysicsWorld::current().raycast(from, Vector3(1, 0, 0), hit, 5.0f, kDefaultRaycastLayers,
                                                            QueryTriggerInteraction::Ignore))
                    << what;
                EXPECT_EQ(&hit.collider->sceneObject(), prop) << what << " lets a car through";
                // Off the road: nothing under it or around its foot is road or kerb.
                for (int k = 0; k < 9; ++k) {
                    const float ang = 0.785398f * static_cast<float>(k);
                    const Vector3 p = at + (k == 8 ? Vector3(0.0f) : Vector3(std::cos(ang), 0, std::sin(ang)) * 0.9f);
                    EXPECT_FALSE(onRoad(road, p.x, p.z)) << what << " stands on the road";
                }
            }
        EXPECT_GT(props, 0) << "level " << level;
    }
}

// Checkpoints and the track end are gates a car drives through: each still the trigger it was
// (a track-wide box at its place, which the pickups count on), and everything drawn of it that
// reaches down to where a car drives (its posts) stands off the road and its kerbs, with a
// banner over the road above the trigger. None of it is solid, so no car meets it.
TEST(RaceRoad, CheckpointsAndTheTrackEndAreGatesBesideTheRoad) {
    cc::test::RaceLevelRun r;
    for (int level = 1; level <= 20; ++level) {
        r.open(level);
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        const Mesh& road = *SceneObject::find("Road")->getComponent<MeshFilter>()->mesh();
        std::vector<std::pair<SceneObject*, LayoutPlace>> gates;
        for (size_t i = 0; i < layout.checkpoints.size(); ++i)
            gates.emplace_back(SceneObject::find("checkpoint" + std::to_string(i)), layout.checkpoints[i]);
        gates.emplace_back(SceneObject::find("trackend"), layout.trackEnd);
        for (const auto& [gate, place] : gates) {
            const std::string what = "level " + std::to_string(level) + " " + (gate ? gate->name() : "a gate");
            ASSERT_NE(gate, nullptr) << what;
            EXPECT_TRUE(gate->compareTag("checkpoint") || gate->compareTag("trackend")) << what;
            const Vector3 at = gate->transform().position();
            EXPECT_NEAR(glm::length(at - Vector3(place.x, place.y + 2.0f, place.z)), 0.0f, 1e-3f) << what;
            auto* box = gate->getComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << what << " lost its trigger box";
            const std::vector<Collider*> colliders = gate->getComponentsInChildren<Collider>();
            ASSERT_EQ(colliders.size(), 1u) << what << ": only its trigger may be there, nothing solid";
            EXPECT_TRUE(box->isTrigger()) << what;
            EXPECT_NEAR(glm::length(box->size() - Vector3(layout.trackWidth, 4.0f, 2.0f)), 0.0f, 1e-3f) << what;
            EXPECT_NEAR(glm::length(box->center()), 0.0f, 1e-3f) << what;

            const float top = at.y + 2.0f;
            int beside = 0, over = 0;
            for (MeshRenderer* part : gate->getComponentsInChildren<MeshRenderer>()) {
                const Bounds b = part->worldBounds();
                if (b.min().y >= top) {
                    // Over the road, above the trigger: counts as the banner when it spans the gate.
                    if (std::abs(b.center.x - at.x) < b.extents.x && std::abs(b.center.z - at.z) < b.extents.z) ++over;
                    continue;
                }
                ++beside;
                for (const Vector3& p : {b.center, b.min(), b.max(), Vector3(b.min().x, 0, b.max().z),
                                         Vector3(b.max().x, 0, b.min().z)})
                    EXPECT_FALSE(onRoad(road, p.x, p.z)) << what << ": " << part->sceneObject().name() << " stands on the road at " << p.x << "," << p.z;
            }
            // Two posts, or one where another stretch of road runs kerb to kerb beside this one.
            EXPECT_GE(beside, 1) << what << " has no posts";
            EXPECT_GE(over, 1) << what << " has no banner across the road";
        }
    }
}

namespace {
// The colour (r, g, b, a) a renderer shows where a ray (in its object's space) first meets its mesh's front:
// the material's colour, the vertex colours and the main texture (repeated, with the material's
// scale and offset) at that point, before light. Black where the ray meets nothing.
Vector4 drawnAlong(const MeshRenderer& r, const Mesh& m, const Vector3& from, const Vector3& dir) {
    auto v4 = [](const Color& c) { return Vector4(c.r, c.g, c.b, c.a); };
    float best = 1e9f;
    Vector4 out(0.0f);
    const auto& t = m.triangles();
    const Material& mat = *r.sharedMaterial();
    const auto tex = mat.mainTexture();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = m.vertices[t[i]], e1 = m.vertices[t[i + 1]] - a, e2 = m.vertices[t[i + 2]] - a;
        if (glm::dot(glm::cross(e1, e2), dir) >= 0.0f) continue;  // seen from behind
        const Vector3 p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-12f) continue;
        const Vector3 s = from - a, q = glm::cross(s, e1);
        const float u = glm::dot(s, p) / det, v = glm::dot(dir, q) / det, d = glm::dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || d <= 0 || d >= best) continue;
        best = d;
        auto mix = [&](auto get) { return get(t[i]) * (1 - u - v) + get(t[i + 1]) * u + get(t[i + 2]) * v; };
        out = v4(mat.color());
        if (!m.colors.empty()) out *= mix([&](uint32_t k) { return v4(m.colors[k]); });
        if (tex && !m.uv.empty()) {
            const Vector2 uv = mix([&](uint32_t k) { return m.uv[k]; }) * mat.getTextureScale("_MainTex") +
                               mat.getTextureOffset("_MainTex");
            auto texel = [](float f, int n) {
                return std::clamp(static_cast<int>((f - std::floor(f)) * static_cast<float>(n)), 0, n - 1);
            };
            out *= v4(tex->getPixel(texel(uv.x, tex->width()), texel(uv.y, tex->height())));
        }
    }
    return out;
}
}  // namespace

// The track end's banner reads as a chequered flag from either side: along each of its two rows
// white and black squares alternate, as tall as they are wide, and every square of the upper row
// is the opposite of the one below it.
TEST(RaceRoad, TheTrackEndsBannerIsChequeredOnBothFaces) {
    cc::test::RaceLevelRun r;
    for (int level : {1, 12}) {
        r.open(level);
        Transform* banner = SceneObject::find("trackend")->transform().find("Banner");
        ASSERT_NE(banner, nullptr) << "level " << level;
        const Mesh& mesh = *banner->sceneObject().getComponent<MeshFilter>()->mesh();
        const MeshRenderer& look = *banner->sceneObject().getComponent<MeshRenderer>();
        const Bounds b = mesh.bounds();
        const float squareHeight = b.extents.y;  // two rows
        for (float side : {1.0f, -1.0f}) {
            const std::string what = "level " + std::to_string(level) + (side > 0 ? " front" : " back");
            auto shade = [&](float x, float row) {
                const Vector4 c = drawnAlong(look, mesh, Vector3(x, b.center.y + row * squareHeight * 0.5f, side * 5.0f),
                                             Vector3(0, 0, -side));
                const float lum = (c.r + c.g + c.b) / 3.0f;
                return lum > 0.7f ? 1 : lum < 0.3f ? -1 : 0;
            };
            std::vector<float> runs;  // lengths of the upper row's runs of one colour
            int last = 0, opposite = 0, samples = 0;
            float runStart = b.min().x;
            for (float x = b.min().x + 0.01f; x < b.max().x - 0.01f; x += 0.02f) {
                const int up = shade(x, 1.0f), down = shade(x, -1.0f);
                ASSERT_NE(up, 0) << what << ": neither white nor black at " << x;
                ++samples;
                opposite += up == -down;
                if (last != 0 && up != last) {
                    runs.push_back(x - runStart);
                    runStart = x;
                }
                last = up;
            }
            EXPECT_EQ(opposite, samples) << what << ": the rows do not alternate";
            ASSERT_GE(runs.size(), 6u) << what << ": not a chequer";
            for (float len : runs) EXPECT_NEAR(len, squareHeight, 0.2f * squareHeight) << what << ": squares not square";
        }
    }
}

// A ramp's sloped sides and back reach beyond its running surface: no coin, pickup, prop or
// hazard of any level stands inside one, where a car could not reach it or would meet it
// half buried.
TEST(RaceRoad, NothingStandsInsideARamp) {
    cc::test::RaceLevelRun r;
    for (int level = 1; level <= 20; ++level) {
        r.open(level);
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
        for (size_t i = 0; i < layout.ramps.size(); ++i) {
            const LayoutRamp& r = layout.ramps[i];
            const RampShape shape = rampShape(r.width(layout.trackWidth), r.length, r.height, r.kicker);
            SceneObject* ramp = SceneObject::find((r.kicker ? "Kicker" : "Ramp") + std::to_string(i));
            ASSERT_NE(ramp, nullptr);
            for (const char* tag : {"Coin", "Clock", "checkpoint", "pillar", "crate", "palm", "rock", "totem", "demolition",
                                    "itembox", "beachball", "boost", "catapult", "spin"})
                for (SceneObject* o : SceneObject::findObjectsWithTag(tag)) {
                    const Vector3 p = ramp->transform().inverseTransformPoint(o->transform().position());
                    // Its foot, a little inside the footprint (things beside a ramp may touch it).
                    const bool inside = p.z > shape.front + 0.5f && p.z < shape.back - 0.5f &&
                                        std::abs(p.x) < shape.footprint(p.z) - 0.5f && p.y < shape.surface(p.z) - 0.2f;
                    EXPECT_FALSE(inside) << "level " << level << ": " << o->name() << " stands inside " << ramp->name();
                }
        }
    }
}

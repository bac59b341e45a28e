#include "content/RaceLevelWorld.h"

#if defined(CC_HAS_CONTENT_RACECARBINDING)
#include "content/RaceCarBinding.h"  // optional
#endif

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/CourseGate.h"
#include "content/GroundMeshes.h"
#include "content/RaceLevelParts.h"
#include "content/RaceRoad.h"
#include "content/ShoreRocks.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderSettings.h"

namespace cc::content {

namespace {

// The island's collision surface. The generated island is a square height grid: hills in the
// middle, a flat plateau where the roads run, sloping into the sea. Colliding with every one of
// its thousands of small triangles costs the physics several times the rest of a race, so the
// surface is resampled on rings around the centre, close enough together under the roads
// (which lie on it) that what the wheels touch and what the eye sees stay within centimetres.
// Other meshes collide as they are.
float gridHeight(const Mesh& mesh, int n, float half, float x, float z) {
    const float fx = std::clamp((x / half * 0.5f + 0.5f) * static_cast<float>(n - 1), 0.0f, static_cast<float>(n - 1));
    const float fz = std::clamp((z / half * 0.5f + 0.5f) * static_cast<float>(n - 1), 0.0f, static_cast<float>(n - 1));
    const int x0 = std::min(static_cast<int>(fx), n - 2), z0 = std::min(static_cast<int>(fz), n - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto h = [&](int xi, int zi) { return mesh.vertices[static_cast<size_t>(zi * n + xi)].y; };
    return (h(x0, z0) * (1 - tx) + h(x0 + 1, z0) * tx) * (1 - tz) + (h(x0, z0 + 1) * (1 - tx) + h(x0 + 1, z0 + 1) * tx) * tz;
}

void collisionSurface(const Mesh& mesh, std::vector<Vector3>& verts, std::vector<int>& tris) {
    const int count = static_cast<int>(mesh.vertices.size());
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(count))));
    if (n * n != count || n < 8) {
        verts = mesh.vertices;
        for (uint32_t i : mesh.triangles()) tris.push_back(static_cast<int>(i));
        return;
    }
    float half = 0.0f;
    for (const Vector3& v : mesh.vertices) half = std::max(half, std::abs(v.x));
    constexpr int kSegments = 64;
    constexpr float kRings[] = {0.08f, 0.14f, 0.2f,  0.25f, 0.3f,  0.35f, 0.42f, 0.5f,
                                0.6f,  0.68f, 0.76f, 0.84f, 0.92f, 1.0f};
    constexpr int kRingCount = static_cast<int>(sizeof kRings / sizeof kRings[0]);
    verts.emplace_back(0.0f, 0.0f, 0.0f);  // centre: set to the inner ring's mean height below
    float inner = 0.0f;
    for (float ring : kRings)
        for (int k = 0; k < kSegments; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kSegments;
            const float x = std::cos(a) * ring * half, z = std::sin(a) * ring * half;
            const float y = gridHeight(mesh, n, half, x, z);
            if (ring == kRings[0]) inner += y / kSegments;
            verts.emplace_back(x, y, z);
        }
    verts[0].y = inner;
    auto at = [](int ring, int k) { return 1 + ring * kSegments + (k % kSegments); };
    for (int k = 0; k < kSegments; ++k) tris.insert(tris.end(), {0, at(0, k + 1), at(0, k)});
    for (int r = 0; r + 1 < kRingCount; ++r)
        for (int k = 0; k < kSegments; ++k)
            tris.insert(tris.end(), {at(r, k), at(r, k + 1), at(r + 1, k), at(r + 1, k), at(r, k + 1), at(r + 1, k + 1)});
}

// The physics package's side of the world: without it these leave the objects as scenery.
void solidBox([[maybe_unused]] SceneObject& object, [[maybe_unused]] const Vector3& size,
              [[maybe_unused]] const Vector3& centre = Vector3(0.0f)) {
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    addBoxCollider(object, size, false, centre);
#endif
}

void solidMesh([[maybe_unused]] SceneObject& object, [[maybe_unused]] const Mesh& mesh) {
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    std::vector<int> tris;
    for (uint32_t i : mesh.triangles()) tris.push_back(static_cast<int>(i));
    addMeshCollider(object, mesh.vertices, std::move(tris));
#endif
}

void solidGround([[maybe_unused]] SceneObject& island, [[maybe_unused]] std::vector<Vector3> verts,
                 [[maybe_unused]] std::vector<int> tris, [[maybe_unused]] SceneObject& water,
                 [[maybe_unused]] float sea) {
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    addIslandCollider(island, std::move(verts), std::move(tris));
    // The sea: a trigger below its surface (a car on the island stays clear of it), and a
    // floor under it so nothing falls forever.
    addBoxCollider(water, Vector3(sea, 2.5f, sea), true, Vector3(0, -1.25f, 0));
    SceneObject* seabed = SceneObject::create("Seabed");
    seabed->transform().setPosition(Vector3(0, -8.0f, 0));
    addBoxCollider(*seabed, Vector3(sea, 2.0f, sea));
#endif
}

// The sky: a dome over the camera showing the theme's sky-top picture as seen from below
// (zenith in the middle of the picture, horizon at its rim). It rides with the camera and keeps
// inside the camera's far plane, which the device class may draw in.
class SkyDome : public Component {
public:
    void onStart() override { camera_ = Camera::main(); }
    void onLateUpdate() override {
        if (!camera_) {
            lookAgain_ -= Time::unscaledDeltaTime();
            if (lookAgain_ > 0.0f) return;
            lookAgain_ = 1.0f;
            camera_ = Camera::main();
            if (!camera_) return;
        }
        transform().setPosition(camera_->transform().position());
        transform().setLocalScale(Vector3(camera_->farClipPlane * 0.8f));
    }

private:
    Ref<Camera> camera_;
    float lookAgain_ = 0.0f;
};

// A unit half sphere a little past the horizon, its picture laid on from above; both faces drawn,
// so it shows from inside whatever the culling.
std::shared_ptr<Mesh> skyDomeMesh() {
    constexpr int kSegments = 32, kRings = 8;
    auto mesh = std::make_shared<Mesh>();
    for (int r = 0; r <= kRings; ++r) {
        const float el = glm::radians(-6.0f + 96.0f * static_cast<float>(r) / kRings);
        for (int k = 0; k <= kSegments; ++k) {
            const float az = 6.2831853f * static_cast<float>(k) / kSegments;
            const Vector3 p(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az));
            mesh->vertices.push_back(p);
            mesh->normals.push_back(-p);
            mesh->uv.emplace_back(p.x * 0.5f + 0.5f, p.z * 0.5f + 0.5f);
        }
    }
    std::vector<uint32_t> tris;
    const auto at = [](int r, int k) { return static_cast<uint32_t>(r * (kSegments + 1) + k); };
    for (int r = 0; r < kRings; ++r)
        for (int k = 0; k < kSegments; ++k) {
            const uint32_t a = at(r, k), b = at(r, k + 1), c = at(r + 1, k), d = at(r + 1, k + 1);
            tris.insert(tris.end(), {a, c, b, b, c, d, a, b, c, b, d, c});
        }
    mesh->setTriangles(tris);
    mesh->recalculateBounds();
    mesh->setName("sky dome");
    return mesh;
}

// How high the island stands over the water where the sea's hole under it begins.
constexpr float kSeaUnderShore = 0.15f;
// The island is drawn in this many pieces to a side, which the camera culls one by one.
constexpr int kIslandPiecesPerSide = 4;
// How deep under the sea's surface the island is still drawn.
constexpr float kIslandUnderSea = 0.1f;

// Returns the island.
SceneObject* buildSkyAndSea(const LevelLayout& layout, RaceLevelWorld& world) {
    SceneObject* sun = SceneObject::create("Directional Light");
    sun->addComponent<Light>()->intensity = 1.1f;
    sun->transform().setEulerAngles(Vector3(50, -30, 0));
    RenderSettings::setFog(true);
    SceneObject* sky = SceneObject::create("SkyTop");
    sky->addComponent<MeshFilter>()->setMesh(skyDomeMesh());
    auto* skyLook = sky->addComponent<MeshRenderer>();
    skyLook->setSharedMaterial(world.sky);
    skyLook->shadowCastingMode = ShadowCastingMode::Off;
    skyLook->receiveShadows = false;
    sky->addComponent<SkyDome>();

    // Water around the island, then the island itself.
    const float sea = 4.0f * std::max(layout.islandRx, layout.islandRz);
    SceneObject* waterObj = meshObject("Water", MeshShapes::plane(sea, 8), world.water);
    waterObj->setTag("Water");
    // Sea, island and road lie flat under everything: drawing them into the sun's shadow map
    // would fill the whole map every frame for no shadow a player sees.
    waterObj->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    waterObj->transform().setPosition(Vector3(0, -0.6f, 0));
    // The generated island is a plateau (inner 60 % of its radius, where the road runs) that
    // slopes into the sea; it is stretched so the layout's oval sits on the plateau.
    std::shared_ptr<Mesh> islandMesh = Assets::load<Mesh>("meshes/island");
    const bool generated = islandMesh != nullptr;
    if (!generated) islandMesh = MeshShapes::cylinder(1.0f, 1.0f, 64);
    // The island object holds the whole mesh (and later its collider); pieces of it draw it once
    // the road on it is known.
    SceneObject* island = SceneObject::create("island_empty");
    island->addComponent<MeshFilter>()->setMesh(islandMesh);
    // Where the island meets the sea: a band of sand (of snow on winter and ice islands) and foam.
    // The plateau stands about 0.6 m over the sea, so the beach keeps below it.
    world.island->setFloat("_ShoreLevel", waterObj->transform().position().y);
    world.island->setFloat("_SandHeight", 0.4f);
    world.island->setColor("_SandColor", layout.snow || layout.level >= 16 ? rgb(228, 240, 248) : rgb(238, 216, 160));
    if (generated) {
        constexpr float kMeshRadius = 60.0f, kPlateau = 0.6f, kLayoutFill = 0.75f;
        const float k = kLayoutFill / kPlateau / kMeshRadius;
        island->transform().setLocalScale(Vector3(layout.islandRx * k, 1.0f, layout.islandRz * k));
        island->transform().setPosition(Vector3(0, -0.02f, 0));
        world.island->setTextureScale("_Splat_R", Vector2(24.0f));
    } else {
        island->transform().setPosition(Vector3(0, -0.5f, 0));
        island->transform().setLocalScale(Vector3(2 * layout.islandRx, 1.0f, 2 * layout.islandRz));
    }
    // The road and everything on it lie on the surface the wheels touch.
    std::vector<Vector3> verts;
    std::vector<int> tris;
    collisionSurface(*islandMesh, verts, tris);
    const Vector3 scale = island->transform().localScale(), offset = island->transform().position();
    auto inWorld = [&](const std::vector<Vector3>& local) {
        std::vector<Vector3> out;
        out.reserve(local.size());
        for (const Vector3& v : local) out.push_back(v * scale + offset);
        return out;
    };
    std::vector<int> seenTris;
    for (uint32_t i : islandMesh->triangles()) seenTris.push_back(static_cast<int>(i));
    auto surfaces = std::make_shared<IslandSurfaces>();
    surfaces->solid = IslandGround(inWorld(verts), tris);
    surfaces->seen = IslandGround(inWorld(islandMesh->vertices), seenTris);
    world.ground = surfaces;
    // The sea is drawn only where it can show: not under the island, a hand's breadth inside its
    // shore (the beach still meets the water all round).
    waterObj->getComponent<MeshFilter>()->setMesh(
        seaAroundIsland(sea, waterObj->transform().position().y, surfaces->seen, kSeaUnderShore));
    solidGround(*island, std::move(verts), std::move(tris), *waterObj, sea);
    return island;
}

// The island as drawn: pieces without the ground under the road (see GroundMeshes.h), children
// of the island object so they share its place and scale.
void buildIslandLook(SceneObject& island, const RaceLevelWorld& world, const RoadShape& road) {
    const std::shared_ptr<Mesh>& whole = island.getComponent<MeshFilter>()->sharedMesh;
    // Ground a little under the water never shows: the sea over it is opaque, and the camera
    // keeps above it. What lies just under the surface stays, for the foam at the waterline.
    const SceneObject* sea = SceneObject::find("Water");
    const float hiddenBelow = sea ? sea->transform().position().y - kIslandUnderSea : -1e9f;
    const std::vector<std::shared_ptr<Mesh>> pieces =
        islandPieces(*whole, island.transform().localToWorldMatrix(), road, hiddenBelow, kIslandPiecesPerSide);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SceneObject* piece = meshObject("IslandPiece" + std::to_string(i), pieces[i], world.island, &island);
        piece->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    }
}

// The road along the track loop, the corner points the bots follow, then the ramps and the
// track pieces on it.
void buildTrack(const LevelLayout& layout, const RaceLevelWorld& world, const RoadShape& shape) {
    SceneObject* track = SceneObject::create("Track");
    SceneObject* path = SceneObject::create("TrackPath");
    for (size_t i = 0; i < layout.track.size(); ++i)
        SceneObject::create("Corner" + std::to_string(i), path)->transform().setPosition(at(layout.track[i], 0.0f));
    std::shared_ptr<Mesh> roadLook = roadMesh(shape, *world.ground);
    meshObject("Road", roadLook, world.track, track)->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    for (size_t i = 0; i < layout.ramps.size(); ++i) {
        const LayoutRamp& r = layout.ramps[i];
        std::shared_ptr<Mesh> wedge = rampMesh(r.width(layout.trackWidth), r.length, r.height, r.kicker);
        SceneObject* ramp = meshObject((r.kicker ? "Kicker" : "Ramp") + std::to_string(i), wedge, world.track, track);
        solidMesh(*ramp, *wedge);
        // The ramp stands on the ground the wheels roll on where its toe starts (not on the drawn
        // road above it: its front edge would stand proud of the ground and meet the car's nose).
        const RampShape shape = rampShape(r.width(layout.trackWidth), r.length, r.height, r.kicker);
        const Vector3 toe = at(r.at, 0.0f) + headingRotation(r.at.heading) * Vector3(0, 0, shape.front);
        ramp->transform().setPosition(Vector3(r.at.x, world.ground->solid.heightAt(toe.x, toe.z, r.at.y), r.at.z));
        ramp->transform().setRotation(headingRotation(r.at.heading));
        ramp->setTag("ramp");
    }
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const LayoutPiece& p = layout.pieces[i];
        SceneObject* piece = meshObject(p.kind + std::to_string(i), MeshShapes::cylinder(2.0f, 0.3f, 24),
                                        p.kind == "spin" ? world.spin : world.catapult, track);
        piece->transform().setPosition(at(p.at, 0.2f));
        piece->transform().setRotation(headingRotation(p.at.heading));
        piece->setTag(p.kind);
    }
}

// Where a prop of `radius` stands: its layout place, or, when that is on or beside the road,
// the nearest point clear of the road and its kerb.
Vector3 offRoad(const LayoutPlace& place, float radius, const RoadShape& road, const IslandSurfaces& ground) {
    const float clear = road.halfWidth + road.kerbWidth + radius + 0.5f;
    Vector3 p(place.x, 0.0f, place.z);
    for (int pass = 0; pass < 4; ++pass) {
        const RoadSample* nearest = nullptr;
        float best = clear;
        for (const RoadSample& s : road.samples) {
            const float d = glm::length(Vector3(p.x - s.centre.x, 0.0f, p.z - s.centre.z));
            if (d < best) best = d, nearest = &s;
        }
        if (!nearest) break;
        Vector3 away(p.x - nearest->centre.x, 0.0f, p.z - nearest->centre.z);
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : nearest->right;
        p = nearest->centre + away * (clear + 0.05f);
    }
    p.y = ground.bottom(p.x, p.z, place.y);
    return p;
}

// Rocks in the theme's look in the shallows just off the beach (a car meets the sea before
// them), all round the island and clear of the road.
void buildShoreRocks(const LevelLayout& layout, const RoadShape& road, const IslandSurfaces& ground) {
    const ShoreRockLook look = shoreRockLook(layout.level, layout.snow);
    auto rockMat = material("Diffuse", look.colour);
    constexpr int kRocks = 14;
    for (int i = 0; i < kRocks; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.37f * static_cast<float>(i % 3)) / kRocks;
        const float size = 1.2f + 0.5f * static_cast<float>((i * 7) % 4);
        LayoutPlace place;
        place.x = std::cos(a) * layout.islandRx * 1.02f;
        place.z = std::sin(a) * layout.islandRz * 1.02f;
        Vector3 foot = offRoad(place, size * 0.6f, road, ground);
        foot.y = ground.top(foot.x, foot.z, 0.0f);
        SceneObject* rock = meshObject("Rock" + std::to_string(i), shoreRockMesh(i, look.height), rockMat);
        rock->transform().setPositionAndRotation(foot, headingRotation(71.0f * static_cast<float>(i)));
        rock->transform().setLocalScale(Vector3(size));
        solidBox(*rock, Vector3(0.9f, 0.9f * look.height, 0.9f), Vector3(0, 0.45f * look.height, 0));
        rock->setTag("rock");
    }
}

// Pillars, crates and palms: solid, and standing off the road.
void buildProps(const LevelLayout& layout, const RaceLevelWorld& world, const RoadShape& road) {
    const IslandSurfaces& ground = *world.ground;
    for (size_t i = 0; i < layout.pillars.size(); ++i) {
        const LayoutPillar& p = layout.pillars[i];
        SceneObject* pillar = meshObject("Pillar" + std::to_string(i), MeshShapes::cylinder(0.8f, p.height, 16), world.pillar);
        pillar->transform().setPosition(offRoad(p.at, 0.8f, road, ground) + Vector3(0, p.height * 0.5f, 0));
        solidBox(*pillar, Vector3(1.6f, p.height, 1.6f));
        pillar->setTag("pillar");
    }
    for (size_t i = 0; i < layout.crates.size(); ++i) {
        SceneObject* crate = meshObject("Crate" + std::to_string(i), MeshShapes::cube(Vector3(1.5f)), world.crate);
        crate->transform().setPosition(offRoad(layout.crates[i], 1.1f, road, ground) + Vector3(0, 0.75f, 0));
        solidBox(*crate, Vector3(1.5f));
        crate->setTag("crate");
    }
    // Palms: the generated palm (a bending trunk with fronds), or a green pole without it.
    std::shared_ptr<Mesh> palmMesh = Assets::load<Mesh>("meshes/palm");
    const bool fronds = palmMesh && palmMesh->subMeshCount() >= 2;
    std::vector<std::shared_ptr<Material>> palmMats;
    if (fronds) {
        palmMats = {material("Vertex Color", Color(1, 1, 1)), material("Vertex Color", rgb(200, 255, 200))};
    } else {
        palmMesh = MeshShapes::cylinder(0.4f, 6.0f, 8);
        palmMats = {material("Diffuse", rgb(60, 150, 60))};
    }
    for (size_t i = 0; i < layout.palms.size(); ++i) {
        SceneObject* palm = SceneObject::create("Palm" + std::to_string(i));
        palm->addComponent<MeshFilter>()->setMesh(palmMesh);
        palm->addComponent<MeshRenderer>()->setSharedMaterials(palmMats);
        const Vector3 foot = offRoad(layout.palms[i], 1.0f, road, ground);
        if (fronds) {
            // Each palm turned and sized a little its own way, its trunk standing on the ground.
            palm->transform().setPositionAndRotation(foot, headingRotation(53.0f * static_cast<float>(i)));
            palm->transform().setLocalScale(Vector3(0.85f + 0.07f * static_cast<float>(i % 4)));
            solidBox(*palm, Vector3(0.8f, 6.0f, 0.8f), Vector3(0, 3.0f, 0));
        } else {
            palm->transform().setPosition(foot + Vector3(0, 3.0f, 0));
            solidBox(*palm, Vector3(0.8f, 6.0f, 0.8f));
        }
        palm->setTag("palm");
    }
    buildShoreRocks(layout, road, ground);
}

// Start, checkpoints and the track end. Each gate keeps its pane's shape (its trigger is sized
// from it) without drawing it; posts and a banner show where to drive through.
SceneObject* courseGate(const std::string& name, const LayoutPlace& place, const LevelLayout& layout,
                        const RaceLevelWorld& world, const RoadShape& road, const GateMaterials& mats, bool finish,
                        SceneObject* parent = nullptr) {
    SceneObject* gate = SceneObject::create(name, parent);
    gate->addComponent<MeshFilter>()->setMesh(gatePane(layout.trackWidth));
    gate->transform().setPositionAndRotation(at(place, 2.0f), headingRotation(place.heading));
    addGateLook(*gate, road, *world.ground, mats, finish);
    return gate;
}

void buildCourseMarks(const LevelLayout& layout, RaceLevelWorld& world, const RoadShape& road) {
    SceneObject* spawn = SceneObject::create("SpawnPosition");
    spawn->transform().setPositionAndRotation(at(layout.spawn, 0.6f), headingRotation(layout.spawn.heading));
    world.spawn = spawn;
    const GateMaterials mats = gateMaterials();
    SceneObject* checkpoints = SceneObject::create("CheckpointManager");
    for (size_t i = 0; i < layout.checkpoints.size(); ++i)
        courseGate("checkpoint" + std::to_string(i), layout.checkpoints[i], layout, world, road, mats, false, checkpoints)
            ->setTag("checkpoint");
    courseGate("trackend", layout.trackEnd, layout, world, road, mats, true)->setTag("trackend");
}

}  // namespace

RaceLevelWorld buildRaceLevelWorld(const LevelLayout& layout) {
    // Materials shared by the level's pieces; the controller tints them from the theme.
    RaceLevelWorld world;
    world.island = material("Custom/IslandGround", rgb(118, 118, 118));
    world.track = material("Custom/Track", Color(0.5f, 0.5f, 0.5f));
    world.track->setRenderQueue(kTrackRenderQueue);
    world.spin = material("Custom/Track", Color(0.5f, 0.5f, 0.5f));
    world.catapult = material("Custom/Track", Color(0.5f, 0.5f, 0.5f));
    world.pillar = material("Diffuse", rgb(230, 90, 60));
    world.crate = material("Diffuse", rgb(170, 120, 70));
    world.water = material("Custom/Water", rgb(70, 160, 220));
    world.sky = material("Skybox/Unlit", Color(1, 1, 1));
    SceneObject* island = buildSkyAndSea(layout, world);
    const RoadShape road = roadShape(layout, *world.ground);
    buildIslandLook(*island, world, road);
    buildTrack(layout, world, road);
    buildProps(layout, world, road);
    buildCourseMarks(layout, world, road);
    return world;
}

}  // namespace cc::content

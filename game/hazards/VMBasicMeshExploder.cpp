/*
 * Turns a mesh into per-triangle flight data once, then spawns flying pieces from that data on
 * demand. At start the MeshFilter's mesh goes to Prepare, which takes a matching result from the
 * shared cache or has build compute one. Explode computes no geometry itself: Visual hands the
 * whole preparation to one VMBasicMeshExplosion, while Physics walks it and gives each triangle
 * its own rigid body. Prepare therefore has to succeed before Explode, and with the same type.
 * Explode leaves the source object where it is, so removing it is up to the caller.
 */
#include "game/hazards/VMBasicMeshExploder.h"

// Preparation walks every source triangle once and writes six output vertices for it: the
// front corners (a, b, c) and the back corners (c, b, a), whose positions, normals and tangents
// mirror the front ones (SetBackTriangleVertices). Visual keeps all triangles in one mesh;
// Physics lays each triangle flat around its own centre in a mesh of its own and keeps the
// rotation that stands it up again. The cache is keyed by the mesh's instance id (never reused
// within a process, unlike an address), its geometry version, the kind and the switches that
// change the result; entries of meshes that are gone are dropped when the next one is stored.
#include <map>
#include <tuple>

#include "game/hazards/DestroyAfterTime.h"
#include "game/hazards/DestroyOnFadeCompletion.h"
#include "game/hazards/Fade.h"
#include "game/hazards/VMBasicMeshExplosion.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {

constexpr int kMaxVisualVertices = 65534;

struct CacheKey {
    int64_t mesh;
    uint64_t version;
    ExplosionType type;
    bool useNormals, useMeshBoundsCenter;
    // Every field has to take part in the comparison: two keys that differ only in a field left
    // out would count as equal and share one preparation.
    bool operator<(const CacheKey& o) const {
        return std::tie(mesh, version, type, useNormals, useMeshBoundsCenter) <
               std::tie(o.mesh, o.version, o.type, o.useNormals, o.useMeshBoundsCenter);
    }
};

struct PreparationCache {
    struct Entry {
        // Held weakly so that the cache does not keep a source mesh alive; once it expires, the
        // entry is ignored by lookups and can be purged.
        std::weak_ptr<Mesh> mesh;
        std::shared_ptr<const MeshExplosionPreparation> preparation;
    };
    std::map<CacheKey, Entry> entries;
};

PreparationCache& cache() { return Slots::current().get<PreparationCache>(); }

// A direction to fly along that is never NaN: `preferred` when it has a length, else the
// triangle's face normal, else straight up.
Vector3 flightDirection(const Vector3& preferred, const Vector3& faceNormal) {
    // The limits are squared lengths, so 1e-12 stands for a length of 1e-6. Below that,
    // normalizing would divide by almost nothing.
    if (Vec::sqrMagnitude(preferred) > 1e-12f) return Vec::normalized(preferred);
    if (Vec::sqrMagnitude(faceNormal) > 1e-12f) return Vec::normalized(faceNormal);
    return Vec::up();
}

// The output arrays of one preparation: only the channels the source has.
struct Channels {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;

    // A channel the source lacks stays empty here, and that emptiness is the test used later to
    // skip it, so a channel must not be resized without source data.
    Channels(const Mesh& src, size_t count) : vertices(count) {
        if (!src.normals.empty()) normals.resize(count);
        if (!src.tangents.empty()) tangents.resize(count);
        if (!src.uv.empty()) uv.resize(count);
        if (!src.uv2.empty()) uv2.resize(count);
        if (!src.colors.empty()) colors.resize(count);
    }
    void copyAttributes(const Mesh& src, size_t out, uint32_t in) {
        if (!uv.empty()) uv[out] = src.uv[in];
        if (!uv2.empty()) uv2[out] = src.uv2[in];
        if (!colors.empty()) colors[out] = src.colors[in];
    }
    // Copies the arrays instead of moving them, because a Physics build refills the same six slots
    // for its next triangle.
    std::shared_ptr<Mesh> toMesh() const {
        auto m = std::make_shared<Mesh>();
        m->vertices = vertices;
        m->normals = normals;
        m->tangents = tangents;
        m->uv = uv;
        m->uv2 = uv2;
        m->colors = colors;
        return m;
    }
};

// True when every index of every sub-mesh names a vertex of the source (a safe mesh to read).
bool channelsMatch(const Mesh& src) {
    // Each optional channel must be absent or as long as the positions, since build reads all of
    // them with the same corner index.
    const size_t n = src.vertices.size();
    auto fits = [n](size_t size) { return size == 0 || size == n; };
    return fits(src.normals.size()) && fits(src.tangents.size()) && fits(src.uv.size()) && fits(src.uv2.size()) &&
           fits(src.colors.size());
}

std::shared_ptr<MeshExplosionPreparation> build(const Mesh& src, ExplosionType type, bool useNormals,
                                                bool useMeshBoundsCenter) {
    const bool physics = type == ExplosionType::Physics;
    int total = 0;
    for (int s = 0; s < src.subMeshCount(); ++s) total += static_cast<int>(src.triangles(s).size() / 3);
    // Only Visual has this limit, as it puts all triangles in one mesh: 10922 triangles need 65532
    // vertices and pass, 10923 need 65538 and are refused. Physics meshes have six vertices each.
    if (!physics && 6 * total > kMaxVisualVertices) {
        Log::error("The mesh has too many triangles to explode. It must have " +
                   std::to_string(VMBasicMeshExploder::kMaxVisualTriangles) + " or fewer triangles.");
        return nullptr;
    }
    if (!channelsMatch(src)) {
        Log::error("The mesh '" + src.name() + "' has vertex channels of different lengths: it cannot be exploded.");
        return nullptr;
    }
    auto prep = std::make_shared<MeshExplosionPreparation>();
    prep->totalFrontTriangles = total;
    prep->triangleCentroids.resize(static_cast<size_t>(total));
    prep->triangleNormals.resize(static_cast<size_t>(total));
    if (physics) {
        prep->physicsMeshes.resize(static_cast<size_t>(total));
        prep->rotations.resize(static_cast<size_t>(total), Quat::identity());
    }
    // Visual gets one block of six vertices per triangle; Physics needs a single block,
    // overwritten for each triangle.
    Channels out(src, physics ? 6 : 6 * static_cast<size_t>(total));
    std::vector<Vector3> faceNormals(static_cast<size_t>(total));
    std::vector<Vector3> meanNormals(static_cast<size_t>(total), Vector3(0.0f));

    size_t t = 0;
    for (int s = 0; s < src.subMeshCount(); ++s) {
        const std::vector<uint32_t>& tris = src.triangles(s);
        if (physics) prep->frontMeshTrianglesPerSubMesh.push_back(static_cast<int>(tris.size() / 3));
        // The counter t runs on across sub-meshes, so every per-triangle array is in sub-mesh
        // order. explodePhysics counts the same way and depends on it.
        for (size_t i = 0; i + 2 < tris.size(); i += 3, ++t) {
            const uint32_t corner[3] = {tris[i], tris[i + 1], tris[i + 2]};
            const Vector3 a = src.vertices[corner[0]], b = src.vertices[corner[1]], c = src.vertices[corner[2]];
            // Left unnormalized: its length is twice the triangle's area, so a triangle without
            // area shows up as a near-zero vector.
            const Vector3 face = Vec::cross(b - a, c - a);
            faceNormals[t] = face;
            Quaternion unturn = Quat::identity();  // turns the face onto the up axis
            Vector3 centroid(0.0f);
            if (physics) {
                // Rotation from the flat pose back to the triangle's real one. For a=(0,0,0),
                // b=(0,0,3), c=(3,0,0) the cross product is (0,9,0), already up, so no turn is
                // needed; the centroid is (1,0,1) and the flat corners become (-1,0,-1), (-1,0,2)
                // and (2,0,-1).
                const Quaternion stand = Vec::sqrMagnitude(face) > 1e-12f
                                             ? Quat::FromToRotation(Vec::up(), Vec::normalized(face))
                                             : Quat::identity();
                prep->rotations[t] = stand;
                centroid = (a + b + c) / 3.0f;
                prep->triangleCentroids[t] = centroid;
                unturn = Quat::Inverse(stand);
            }
            const size_t base = physics ? 0 : 6 * t;
            for (size_t j = 0; j < 3; ++j) {
                const uint32_t in = corner[j];
                // For Visual the centroid is zero and the turn is the identity, so this copies the
                // position unchanged.
                out.vertices[base + j] = unturn * (src.vertices[in] - centroid);
                if (!out.normals.empty()) {
                    out.normals[base + j] = unturn * src.normals[in];
                    meanNormals[t] += src.normals[in];
                }
                if (!out.tangents.empty()) out.tangents[base + j] = Vector4(unturn * Vector3(src.tangents[in]), 0.0f);
                out.copyAttributes(src, base + j, in);
                // UVs and colours of the back corners are paired here in the order c, b, a,
                // matching the order in which SetBackTriangleVertices mirrors positions. Changing
                // one order without the other would put the wrong UVs on the back faces.
                out.copyAttributes(src, base + 3 + j, corner[2 - j]);
            }
            if (physics) {
                VMBasicMeshExplosion::SetBackTriangleVertices(out.vertices, out.normals, out.tangents, 1);
                auto piece = out.toMesh();
                piece->setTriangles({0, 1, 2, 3, 4, 5});
                piece->recalculateBounds();
                prep->physicsMeshes[t] = std::move(piece);
            }
        }
    }

    Vector3 centre(0.0f);
    if (!physics) {
        VMBasicMeshExplosion::SetBackTriangleVertices(out.vertices, out.normals, out.tangents, total);
        auto mesh = out.toMesh();
        mesh->setName(src.name() + " (Explosion)");
        mesh->setSubMeshCount(std::max(1, src.subMeshCount()));
        // Vertices were written in triangle order without sharing, so the indices simply count up:
        // a first sub-mesh of two triangles gets 0 to 11 and the next one starts at 12.
        uint32_t next = 0;
        for (int s = 0; s < src.subMeshCount(); ++s) {
            std::vector<uint32_t> indices(src.triangles(s).size() / 3 * 6);
            for (uint32_t& index : indices) index = next++;
            mesh->setTriangles(indices, s);
        }
        mesh->recalculateBounds();
        if (useMeshBoundsCenter) centre = mesh->bounds().center;
        prep->startMesh = std::move(mesh);
    }
    for (size_t k = 0; k < static_cast<size_t>(total); ++k) {
        // Physics stored its centroids before flattening; its vertex array now holds only the last
        // triangle, so only Visual can read centroids from it.
        if (!physics) {
            const Vector3* v = &out.vertices[6 * k];
            prep->triangleCentroids[k] = (v[0] + v[1] + v[2]) / 3.0f;
        }
        // The corner normals are read in the mesh's own space, so the direction is the same for
        // both kinds (a flat piece's normals would all point up).
        const Vector3 preferred = useNormals && !out.normals.empty() ? meanNormals[k]
                                                                     : prep->triangleCentroids[k] - centre;
        // The summed corner normals need no division by three, because flightDirection normalizes.
        // Without normals the direction runs from the centre to the centroid: with the centre at
        // the origin, a centroid at (0,2,0) flies along (0,1,0).
        prep->triangleNormals[k] = flightDirection(preferred, faceNormals[k]);
    }
    return prep;
}

}  // namespace

int VMBasicMeshExploder::cachedPreparations() { return static_cast<int>(cache().entries.size()); }

void VMBasicMeshExploder::onStart() {
    auto* filter = getComponent<MeshFilter>();
    if (!filter) {
        Log::error("VMBasicMeshExploder on '" + sceneObject().name() + "' needs a MeshFilter component.");
        return;
    }
    if (!filter->mesh()) {
        Log::error("VMBasicMeshExploder on '" + sceneObject().name() + "': the MeshFilter references no mesh.");
        return;
    }
    Prepare(filter->mesh(), true);
}

void VMBasicMeshExploder::Prepare(const std::shared_ptr<Mesh>& oldMesh, bool cachePreparation) {
    if (!oldMesh) return;
    // The bounds switch changes nothing for Physics, so it is stored as false there and exploders
    // differing only in that switch share one entry.
    const CacheKey key{oldMesh->instanceId(), oldMesh->version(), type, useNormals,
                       type == ExplosionType::Visual && useMeshBoundsCenter};
    PreparationCache& c = cache();
    // The lookup happens even when cachePreparation is false; that flag only decides whether a
    // newly built result is stored.
    if (auto it = c.entries.find(key); it != c.entries.end() && !it->second.mesh.expired()) {
        preparation = it->second.preparation;
        return;
    }
    std::shared_ptr<const MeshExplosionPreparation> prep = build(*oldMesh, type, useNormals, key.useMeshBoundsCenter);
    // After a refused mesh the component keeps whatever preparation it had before.
    if (!prep) return;
    preparation = prep;
    if (!cachePreparation) return;
    std::erase_if(c.entries, [](const auto& e) { return e.second.mesh.expired(); });
    c.entries[key] = {oldMesh, std::move(prep)};
}

// Checks that the preparation fits the current type. If type is switched from Visual to Physics
// after preparing, physicsMeshes is empty while the triangle count is not, so Explode does
// nothing.
bool VMBasicMeshExploder::prepared() const {
    if (!preparation) return false;
    return type == ExplosionType::Visual ? preparation->startMesh != nullptr
                                         : preparation->physicsMeshes.size() ==
                                               static_cast<size_t>(preparation->totalFrontTriangles);
}

SceneObject* VMBasicMeshExploder::Explode() {
    if (!prepared()) return nullptr;
    const std::string name = sceneObject().name() + " (Mesh Explosion)";
    if (type == ExplosionType::Visual) return explodeVisual(name);
    explodePhysics(name);
    return nullptr;
}

// The caller passes whether the piece really received a Fade, so that each piece has one way to be
// removed. With the default times an unfaded piece lasts 0.5 + 2 = 2.5 seconds; with fadeTime 0 it
// lasts 0.5.
void VMBasicMeshExploder::scheduleRemoval(SceneObject& piece, bool fades) const {
    if (fades) return;
    // Without a fade of its own a piece goes when the fading ones do (and at once when there
    // is no fade at all), so nothing of an explosion is left behind.
    piece.addComponent<DestroyAfterTime>()->waitTime = fadeWaitTime + fadeTime;
}

SceneObject* VMBasicMeshExploder::explodeVisual(const std::string& name) {
    SceneObject* piece = SetUpExplosionPiece(name, true);
    scheduleRemoval(*piece, fadeTime != 0);
    // Go must come after SetUpExplosionPiece, which adds the MeshFilter that Go fills with the
    // moving mesh.
    piece->addComponent<VMBasicMeshExplosion>()->Go(preparation, minSpeed, maxSpeed, minRotationSpeed,
                                                    maxRotationSpeed, useGravity);
    return piece;
}

void VMBasicMeshExploder::explodePhysics(const std::string& name) {
    auto* renderer = getComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> materials;
    if (renderer) materials = renderer->materials();
    const Quaternion rot = transform().rotation();
    const Vector3 pos = transform().position();
    Random& random = Random::global();
    PhysicsWorld::current().ignoreLayerCollision(kPieceLayer, kPieceLayer);
    size_t t = 0;
    for (size_t s = 0; s < preparation->frontMeshTrianglesPerSubMesh.size(); ++s) {
        // A sub-mesh beyond the material list gets null, and its pieces keep the materials copied
        // by SetUpExplosionPiece.
        const std::shared_ptr<Material> material = s < materials.size() ? materials[s] : nullptr;
        for (int k = 0; k < preparation->frontMeshTrianglesPerSubMesh[s]; ++k, ++t) {
            // Only the first piece of each sub-mesh gets a Fade, pointed at the material that all
            // pieces of the sub-mesh are given when there is one. The rest are removed by the
            // timer.
            const bool first = k == 0;
            SceneObject* piece = SetUpExplosionPiece(name, first);
            piece->setLayer(kPieceLayer);
            if (auto* fade = piece->getComponent<Fade>(); fade && material) fade->materials = {material};
            scheduleRemoval(*piece, first && fadeTime != 0);
            if (auto* r = piece->getComponent<MeshRenderer>(); r && material) r->setSharedMaterial(material);
            piece->transform().setPosition(rot * preparation->triangleCentroids[t] + pos);
            // Read right to left: stand the flat piece up as it was in the mesh, then turn it with
            // the object.
            piece->transform().setRotation(rot * preparation->rotations[t]);
            const std::shared_ptr<Mesh>& mesh = preparation->physicsMeshes[t];
            piece->getComponent<MeshFilter>()->setMesh(mesh);

            const Vector3 size = mesh->bounds().size();
            auto* box = piece->addComponent<BoxCollider>();
            // The piece's pivot is its centroid, which is rarely the middle of its bounds. The
            // flat triangle (-1,0,-1), (-1,0,2), (2,0,-1) has its box centred at (0.5,0,0.5) with
            // size 3 by 3; at the default thickness of 0.125 its mass is 1.125.
            box->setCenter(Vector3(mesh->bounds().center.x, 0.0f, mesh->bounds().center.z));
            box->setSize(Vector3(std::max(size.x, 0.01f), colliderThickness, std::max(size.z, 0.01f)));
            auto* body = piece->addComponent<Rigidbody>();
            body->setUseGravity(useGravity);
            // Density 1: the mass is the box's volume (with a floor so a sliver still has one).
            body->setMass(std::max(box->size().x * box->size().y * box->size().z, 0.001f));
            // Equal limits are used as they are and draw no random number.
            const float spin = minRotationSpeed == maxRotationSpeed ? minRotationSpeed
                                                                    : random.range(minRotationSpeed, maxRotationSpeed);
            body->setAngularVelocity(random.onUnitSphere() * (spin * Mathf::Deg2Rad));
            const float speed = minSpeed == maxSpeed ? minSpeed : random.range(minSpeed, maxSpeed);
            // The stored directions are in mesh space, while the body's velocity is in world
            // space, hence the turn by the object's rotation.
            body->setVelocity(rot * preparation->triangleNormals[t] * speed);
        }
    }
}

SceneObject* VMBasicMeshExploder::SetUpExplosionPiece(const std::string& name, bool addFade) {
    SceneObject* piece = SceneObject::create(name);
    piece->transform().setPosition(transform().position());
    piece->transform().setRotation(transform().rotation());
    piece->addComponent<MeshFilter>();
    auto* look = piece->addComponent<MeshRenderer>();
    look->shadowCastingMode = allowShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
    if (auto* r = getComponent<MeshRenderer>()) {
        look->receiveShadows = r->receiveShadows;
        look->setSharedMaterials(r->sharedMaterials());
    }
    // This condition has to agree with the flag callers give to scheduleRemoval: a piece without a
    // Fade has no DestroyOnFadeCompletion either and would stay in the scene unless the timer is
    // added.
    if (fadeTime != 0 && addFade) {
        auto* fade = piece->addComponent<Fade>();
        fade->waitTime = fadeWaitTime;
        fade->fadeTime = fadeTime;
        fade->replaceShaders = !shadersAlreadyHandleTransparency;
        piece->addComponent<DestroyOnFadeCompletion>();
    }
    return piece;
}

}  // namespace cc::game

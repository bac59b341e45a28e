#include "content/GroundMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/RaceRoad.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

namespace {

// The hole's rim: one point per ray from the island's centre, 3.75 degrees apart (so rays meet
// the square's corners), sought in steps of half a metre.
constexpr int kRays = 96;
constexpr float kRayStep = 0.5f;
// Rings of sea between the hole's rim and the square's edge, as fractions of the way out. The
// sea's light and fog are worked out per vertex and per pixel from its flat surface, so a few
// rings keep it looking as the square's grid did.
constexpr float kRings[] = {0.0f, 0.08f, 0.2f, 0.4f, 0.7f, 1.0f};

float rayToSquare(float half, float c, float s) { return half / std::max(std::abs(c), std::abs(s)); }

// Cutting the island under the road works in the ground plane, on convex polygons of (x, z).
using Polygon = std::vector<Vector2>;
constexpr float kTinyArea = 1e-6f;  // square metres: slivers without area are dropped

float cross2(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

float area(const Polygon& p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) twice += cross2(p[i], p[(i + 1) % p.size()]);
    return twice * 0.5f;
}

// The part of `p` to the left of the line from `a` to `b` (or to its right).
Polygon clipSide(const Polygon& p, const Vector2& a, const Vector2& b, bool left) {
    Polygon out;
    auto side = [&](const Vector2& q) { return (left ? 1.0f : -1.0f) * cross2(b - a, q - a); };
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % p.size()];
        const float su = side(u), sv = side(v);
        if (su >= 0.0f) out.push_back(u);
        if ((su >= 0.0f) != (sv >= 0.0f)) out.push_back(u + (v - u) * (su / (su - sv)));
    }
    return out;
}

// `p` less the convex counter-clockwise `q`, as convex pieces added to `out`; false (and `p`
// added whole) when `q` takes nothing from it.
bool subtract(const Polygon& p, const Polygon& q, std::vector<Polygon>& out) {
    std::vector<Polygon> pieces;
    Polygon rest = p;
    for (size_t i = 0; i < q.size() && std::abs(area(rest)) > kTinyArea; ++i) {
        const Vector2 &a = q[i], &b = q[(i + 1) % q.size()];
        Polygon outside = clipSide(rest, a, b, false);
        if (std::abs(area(outside)) > kTinyArea) pieces.push_back(std::move(outside));
        rest = clipSide(rest, a, b, true);
    }
    if (std::abs(area(rest)) <= kTinyArea) {
        out.push_back(p);
        return false;
    }
    for (Polygon& piece : pieces) out.push_back(std::move(piece));
    return true;
}

// The road's surface as convex quads between its cross-sections, counter-clockwise. A quad that
// folds over itself (the inside of a corner tighter than half the road) is left out: the
// ground under it stays.
struct RoadQuad {
    Polygon corners;
    Vector2 lo, hi;
};
std::vector<RoadQuad> roadQuads(const RoadShape& road) {
    std::vector<RoadQuad> quads;
    const size_t n = road.samples.size();
    if (n < 3) return quads;
    auto edge = [&](size_t j, float side) {
        const RoadSample& s = road.samples[j % n];
        const Vector3 p = s.centre + s.right * (side * road.halfWidth);
        return Vector2(p.x, p.z);
    };
    for (size_t j = 0; j < n; ++j) {
        RoadQuad q;
        q.corners = {edge(j, -1.0f), edge(j, 1.0f), edge(j + 1, 1.0f), edge(j + 1, -1.0f)};
        if (area(q.corners) < 0.0f) std::reverse(q.corners.begin(), q.corners.end());
        bool convex = true;
        for (size_t i = 0; i < 4 && convex; ++i)
            convex = cross2(q.corners[(i + 1) % 4] - q.corners[i], q.corners[(i + 2) % 4] - q.corners[(i + 1) % 4]) > 1e-6f;
        if (!convex) continue;
        q.lo = q.hi = q.corners[0];
        for (const Vector2& c : q.corners) q.lo = glm::min(q.lo, c), q.hi = glm::max(q.hi, c);
        quads.push_back(std::move(q));
    }
    return quads;
}

// The island's vertices, and the new ones where its triangles are cut: each new corner takes
// what the triangle it lies on has there.
class IslandVertices {
public:
    explicit IslandVertices(const Mesh& m) : m_(m), out_(std::make_shared<Mesh>()) {
        out_->vertices = m.vertices;
        out_->normals = m.normals;
        out_->tangents = m.tangents;
        out_->uv = m.uv;
        out_->uv2 = m.uv2;
        out_->colors = m.colors;
    }
    const Mesh& all() const { return *out_; }
    // A point of triangle (a, b, c) by its weights.
    uint32_t add(uint32_t a, uint32_t b, uint32_t c, float wa, float wb, float wc) {
        auto mixed = [&](const auto& v) { return v[a] * wa + v[b] * wb + v[c] * wc; };
        out_->vertices.push_back(mixed(m_.vertices));
        if (!m_.normals.empty()) out_->normals.push_back(glm::normalize(mixed(m_.normals)));
        if (!m_.tangents.empty()) {
            const Vector4 t = mixed(m_.tangents);
            out_->tangents.push_back(Vector4(glm::normalize(Vector3(t)), m_.tangents[a].w));
        }
        if (!m_.uv.empty()) out_->uv.push_back(mixed(m_.uv));
        if (!m_.uv2.empty()) out_->uv2.push_back(mixed(m_.uv2));
        if (!m_.colors.empty()) {
            const Color &ca = m_.colors[a], &cb = m_.colors[b], &cc = m_.colors[c];
            out_->colors.emplace_back(ca.r * wa + cb.r * wb + cc.r * wc, ca.g * wa + cb.g * wb + cc.g * wc,
                                      ca.b * wa + cb.b * wb + cc.b * wc, ca.a * wa + cb.a * wb + cc.a * wc);
        }
        return static_cast<uint32_t>(out_->vertices.size() - 1);
    }

private:
    const Mesh& m_;
    std::shared_ptr<Mesh> out_;
};

}  // namespace

std::shared_ptr<Mesh> seaAroundIsland(float size, float seaLevel, const IslandGround& seen, float clearance) {
    const float half = size * 0.5f;
    const float below = seaLevel - 1000.0f;  // what "no island here" reads as
    auto dry = [&](float x, float z) { return seen.heightAt(x, z, below) >= seaLevel + clearance; };
    std::vector<float> rim(kRays, 0.0f);
    for (int k = 0; k < kRays; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kRays, c = std::cos(a), s = std::sin(a);
        const float edge = rayToSquare(half, c, s) - kRayStep;
        float r = 0.0f;
        while (r + kRayStep < edge && dry(c * (r + kRayStep), s * (r + kRayStep))) r += kRayStep;
        rim[static_cast<size_t>(k)] = r;
    }
    // The rim's straight edges between rays must stay under dry land too; pull in a pair of rim
    // points until their edge does.
    auto point = [&](int k, float r) {
        const float a = 6.2831853f * static_cast<float>(k % kRays) / kRays;
        return Vector2(std::cos(a) * r, std::sin(a) * r);
    };
    for (int k = 0; k < kRays; ++k) {
        auto& r0 = rim[static_cast<size_t>(k)];
        auto& r1 = rim[static_cast<size_t>((k + 1) % kRays)];
        for (int tries = 0; tries < 20; ++tries) {
            bool ok = true;
            const Vector2 p = point(k, r0), q = point(k + 1, r1);
            for (int i = 1; i < 8 && ok; ++i) {
                const Vector2 m = p + (q - p) * (static_cast<float>(i) / 8.0f);
                ok = dry(m.x, m.y);
            }
            if (ok) break;
            r0 = std::max(0.0f, r0 - kRayStep);
            r1 = std::max(0.0f, r1 - kRayStep);
        }
    }
    if (*std::min_element(rim.begin(), rim.end()) < 2.0f * kRayStep) {
        auto whole = MeshShapes::plane(size, 8);
        whole->setName("sea");
        return whole;
    }

    auto mesh = std::make_shared<Mesh>();
    constexpr int kRingCount = static_cast<int>(sizeof kRings / sizeof kRings[0]);
    for (int k = 0; k < kRays; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kRays, c = std::cos(a), s = std::sin(a);
        const float inner = rim[static_cast<size_t>(k)], outer = rayToSquare(half, c, s);
        for (float f : kRings) {
            const float r = inner + (outer - inner) * f;
            mesh->vertices.emplace_back(c * r, 0.0f, s * r);
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh->uv.emplace_back(c * r / size + 0.5f, s * r / size + 0.5f);
        }
    }
    std::vector<uint32_t> tris;
    auto at = [](int k, int ring) { return static_cast<uint32_t>((k % kRays) * kRingCount + ring); };
    for (int k = 0; k < kRays; ++k)
        for (int ring = 0; ring + 1 < kRingCount; ++ring) {
            // Counter-clockwise seen from above: the face points up.
            const uint32_t a = at(k, ring), b = at(k + 1, ring), c = at(k, ring + 1), d = at(k + 1, ring + 1);
            tris.insert(tris.end(), {a, b, c, c, b, d});
        }
    mesh->setTriangles(tris);
    mesh->recalculateBounds();
    mesh->recalculateTangents();
    mesh->setName("sea");
    return mesh;
}

std::vector<std::shared_ptr<Mesh>> islandPieces(const Mesh& island, const Matrix4& toWorld, const RoadShape& road,
                                                float hiddenBelow, int perSide) {
    perSide = std::max(1, perSide);
    const std::vector<RoadQuad> quads = roadQuads(road);
    IslandVertices verts(island);
    std::vector<Vector2> ground;  // each island vertex in the world's ground plane
    std::vector<float> height;    // and its world height
    ground.reserve(island.vertices.size());
    height.reserve(island.vertices.size());
    for (const Vector3& v : island.vertices) {
        const Vector3 w = Mat::transformPoint(toWorld, v);
        ground.emplace_back(w.x, w.z);
        height.push_back(w.y);
    }
    std::vector<uint32_t> kept;  // triangles, in the island's indices and the new ones
    const std::vector<uint32_t>& tris = island.triangles();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const uint32_t ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
        if (std::max({height[ia], height[ib], height[ic]}) < hiddenBelow) continue;  // under the sea
        const Vector2 a = ground[ia], b = ground[ib], c = ground[ic];
        const float whole = cross2(b - a, c - a);
        std::vector<Polygon> parts{{a, b, c}};
        bool cut = false;
        if (std::abs(whole) > kTinyArea) {  // a face seen edge-on from above stays as it is
            const Vector2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
            for (const RoadQuad& q : quads) {
                if (q.hi.x < lo.x || q.lo.x > hi.x || q.hi.y < lo.y || q.lo.y > hi.y) continue;
                std::vector<Polygon> next;
                for (const Polygon& p : parts) cut = subtract(p, q.corners, next) || cut;
                parts = std::move(next);
                if (parts.empty()) break;
            }
        }
        if (!cut) {
            kept.insert(kept.end(), {ia, ib, ic});
            continue;
        }
        // Each piece as a fan, its corners placed on the triangle by their weights.
        for (const Polygon& p : parts) {
            std::vector<uint32_t> corners;
            for (const Vector2& q : p) {
                const float wb = cross2(q - a, c - a) / whole, wc = cross2(b - a, q - a) / whole;
                corners.push_back(verts.add(ia, ib, ic, 1.0f - wb - wc, wb, wc));
            }
            for (size_t i = 1; i + 1 < p.size(); ++i)
                if (std::abs(cross2(p[i] - p[0], p[i + 1] - p[0])) > 2.0f * kTinyArea)
                    kept.insert(kept.end(), {corners[0], corners[i], corners[i + 1]});
        }
    }

    // Pieces by where each triangle's middle lies on the island.
    const Mesh& all = verts.all();
    Vector2 lo(all.vertices.empty() ? 0.0f : all.vertices[0].x, all.vertices.empty() ? 0.0f : all.vertices[0].z), hi = lo;
    for (const Vector3& v : all.vertices) lo = glm::min(lo, Vector2(v.x, v.z)), hi = glm::max(hi, Vector2(v.x, v.z));
    const Vector2 span = glm::max(hi - lo, Vector2(1e-3f));
    std::vector<std::vector<uint32_t>> byPiece(static_cast<size_t>(perSide * perSide));
    for (size_t t = 0; t + 2 < kept.size(); t += 3) {
        const Vector3 mid = (all.vertices[kept[t]] + all.vertices[kept[t + 1]] + all.vertices[kept[t + 2]]) / 3.0f;
        const int px = std::clamp(static_cast<int>((mid.x - lo.x) / span.x * static_cast<float>(perSide)), 0, perSide - 1);
        const int pz = std::clamp(static_cast<int>((mid.z - lo.y) / span.y * static_cast<float>(perSide)), 0, perSide - 1);
        auto& list = byPiece[static_cast<size_t>(pz * perSide + px)];
        list.insert(list.end(), {kept[t], kept[t + 1], kept[t + 2]});
    }
    std::vector<std::shared_ptr<Mesh>> pieces;
    for (const std::vector<uint32_t>& list : byPiece) {
        if (list.empty()) continue;
        auto piece = std::make_shared<Mesh>();
        std::vector<uint32_t> remap(all.vertices.size(), UINT32_MAX), local;
        for (uint32_t i : list) {
            if (remap[i] == UINT32_MAX) {
                remap[i] = static_cast<uint32_t>(piece->vertices.size());
                piece->vertices.push_back(all.vertices[i]);
                if (!all.normals.empty()) piece->normals.push_back(all.normals[i]);
                if (!all.tangents.empty()) piece->tangents.push_back(all.tangents[i]);
                if (!all.uv.empty()) piece->uv.push_back(all.uv[i]);
                if (!all.uv2.empty()) piece->uv2.push_back(all.uv2[i]);
                if (!all.colors.empty()) piece->colors.push_back(all.colors[i]);
            }
            local.push_back(remap[i]);
        }
        piece->setTriangles(local);
        piece->setName("island piece " + std::to_string(pieces.size()));
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace cc::content

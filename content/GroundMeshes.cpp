#include "content/GroundMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/RaceRoad.h"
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

}  // namespace cc::content

/*
 * Builds cube, plane, quad, sphere and cylinder meshes as plain triangle lists in sub-mesh 0. Each
 * builder fills vertices, normals and UVs in step, one of each per vertex, collects indices in a
 * local list, then hands both to finish(). Flat-faced shapes go through addQuad(), while the plane
 * and the curved surfaces lay out a grid and join neighbouring rows or columns. Triangles wind
 * counter-clockwise seen from the side their normals point to, and edits must keep the two in
 * agreement.
 */
#include "platform/render/MeshShapes.h"

#include <cmath>

namespace cc::MeshShapes {

namespace {
// Appends one quad (a, b, c, d counter-clockwise seen from the front) with its own normal.
void addQuad(Mesh& m, std::vector<uint32_t>& idx, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Taken before the insert, so it is the index of corner a. For a cube's second face base is 4,
    // giving triangles 4, 5, 6 and 4, 6, 7, split along the a-c diagonal.
    auto base = static_cast<uint32_t>(m.vertices.size());
    Vector3 n = Vec::normalized(glm::cross(b - a, c - a));
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Must run last: setTriangles() drops indices outside the vertex range, so the vertices have to be
// in place first, and tangents depend on the final UVs and triangles.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const std::vector<uint32_t>& idx, const char* name) {
    m->setName(name);
    m->setTriangles(idx);
    m->recalculateTangents();
    m->recalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> cube(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    Vector3 h = size * 0.5f;
    // Turns corner signs into positions: with size (2, 1, 1), p(1, -1, 1) is (1, -0.5, 0.5). Faces
    // share no vertices, since each corner needs three different normals, so a cube has 24.
    auto p = [&](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
    // Front faces wind counter-clockwise when seen from outside.
    addQuad(*m, idx, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // +Z
    addQuad(*m, idx, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // -Z
    addQuad(*m, idx, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // +X
    addQuad(*m, idx, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // -X
    addQuad(*m, idx, p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1));      // +Y
    addQuad(*m, idx, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // -Y
    return finish(m, idx, "Cube");
}

std::shared_ptr<Mesh> plane(float size, int cells) {
    // At least one cell, which also keeps the UV division below from dividing by zero.
    cells = std::max(1, cells);
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    const int n = cells + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cells), v = static_cast<float>(z) / static_cast<float>(cells);
            m->vertices.emplace_back((u - 0.5f) * size, 0.0f, (v - 0.5f) * size);
            m->normals.emplace_back(0, 1, 0);
            m->uv.emplace_back(u, v);
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // i is the cell's corner at low x and z, up the one a row further along +Z. One cell
            // gives n = 2 and triangles 0, 2, 1 and 1, 2, 3, both facing +Y.
            auto i = static_cast<uint32_t>(z * n + x);
            auto up = i + static_cast<uint32_t>(n);
            idx.insert(idx.end(), {i, up, i + 1, i + 1, up, up + 1});
        }
    return finish(m, idx, "Plane");
}

std::shared_ptr<Mesh> quad(float size) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    float h = size * 0.5f;
    // Starting at +X makes the computed normal point to -Z. addQuad() would then put u = 0 at x =
    // h, so its UVs are replaced before finish() to make u grow with x.
    addQuad(*m, idx, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0});
    // Seen from -Z the texture reads the right way round.
    m->uv = {Vector2(1, 0), Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)};
    return finish(m, idx, "Quad");
}

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
    // Fewer than 3 segments or 2 rings would enclose no volume.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float phi = v * Mathf::PI;
        // Runs to segments inclusive: the last column repeats the first position but has u = 1
        // instead of 0, so the texture does not run backwards across the seam. The defaults give
        // 17 rows of 25 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float th = u * 2.0f * Mathf::PI;
            // Rows go from the bottom pole (phi = 0, y = -1) to the top. This is a unit vector, so
            // it serves as the normal and, scaled by radius, as the position.
            Vector3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(u, v);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t i = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // In the first and last rows one triangle of each pair has practically no area,
            // because a whole row of vertices meets at the pole.
            idx.insert(idx.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    return finish(m, idx, "Sphere");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    float h = height * 0.5f;
    // Vertices come in bottom, top pairs, so column s starts at index 2 * s. The extra last column
    // closes the texture seam.
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(segments);
        float th = u * 2.0f * Mathf::PI;
        Vector3 n(std::cos(th), 0, std::sin(th));
        m->vertices.push_back(n * radius + Vector3(0, -h, 0));
        m->vertices.push_back(n * radius + Vector3(0, h, 0));
        m->normals.insert(m->normals.end(), {n, n});
        m->uv.insert(m->uv.end(), {Vector2(u, 0), Vector2(u, 1)});
    }
    for (int s = 0; s < segments; ++s) {
        auto i = static_cast<uint32_t>(s * 2);
        idx.insert(idx.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    }
    // Caps get their own rim vertices, as their normals point along Y while the side's point
    // outwards. Each is a fan around a centre vertex, with UVs on a circle of radius 0.5 about
    // (0.5, 0.5).
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? h : -h;
        Vector3 n(0, cap ? 1.0f : -1.0f, 0);
        auto centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.emplace_back(0, y, 0);
        m->normals.push_back(n);
        m->uv.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float th = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            m->vertices.emplace_back(std::cos(th) * radius, y, std::sin(th) * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th));
        }
        for (int s = 0; s < segments; ++s) {
            // Rim vertices follow the centre directly. The top cap swaps a and b, since the same
            // order seen from above would be clockwise.
            uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
            if (cap) idx.insert(idx.end(), {centre, b, a});
            else idx.insert(idx.end(), {centre, a, b});
        }
    }
    return finish(m, idx, "Cylinder");
}

}  // namespace cc::MeshShapes

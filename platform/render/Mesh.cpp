/*
 * Fills in, reads and writes triangle meshes kept as parallel per-vertex arrays plus one index
 * list per sub-mesh. The derived data has an order: triangles are checked against the vertices,
 * normals come from the triangles, and tangents need both normals and UVs. parse() validates a
 * whole text before it hands out a mesh, and serialize() writes the same records back. The
 * recalculate methods index the vertices without checking, so they rely on the index lists having
 * been filtered or validated, and on the vertex array not shrinking afterwards.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/TextRecords.h"
#include "platform/engine/Assets.h"

namespace cc {

// A mesh keeps at least one sub-mesh, so asking for 0 leaves 1. Shrinking discards the last lists
// with their triangles.
void Mesh::setSubMeshCount(int n) { subMeshes_.resize(static_cast<size_t>(std::max(1, n))); }

// Replaces the sub-mesh's triangles. The vertices must be in place first, or every triangle is
// dropped as out of range. Setting sub-mesh 2 on a mesh with one creates three, with number 1 left
// empty.
void Mesh::setTriangles(const std::vector<uint32_t>& indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) setSubMeshCount(subMesh + 1);
    auto& out = subMeshes_[static_cast<size_t>(subMesh)];
    out.clear();
    out.reserve(indices.size());
    bool dropped = false;
    // Stops at the last whole triangle: of 7 indices, 6 are used and the odd one only causes the
    // warning below.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // One bad index drops its whole triangle, so the list stays in groups of three.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            dropped = true;
            continue;
        }
        out.insert(out.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped || indices.size() % 3 != 0)
        Log::warning("Mesh \"" + name() + "\": triangles with indices outside the vertices were dropped");
    recalculateBounds();
    apply();
}

const std::vector<uint32_t>& Mesh::triangles(int subMesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

size_t Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return n;
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (const auto& sub : subMeshes_)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const Vector3 &a = vertices[sub[i]], &b = vertices[sub[i + 1]], &c = vertices[sub[i + 2]];
            // The cross product is twice the triangle's area long. Left unnormalised, a triangle
            // of area 2 pulls a shared vertex's normal twice as hard as one of area 1.
            Vector3 n = glm::cross(b - a, c - a);  // area-weighted
            normals[sub[i]] += n;
            normals[sub[i + 1]] += n;
            normals[sub[i + 2]] += n;
        }
    for (auto& n : normals) n = Vec::normalized(n);
    apply();
}

void Mesh::recalculateTangents() {
    // Vertices that get no usable tangent below keep this default.
    tangents.assign(vertices.size(), Vector4(1, 0, 0, 1));
    if (uv.size() != vertices.size()) return;
    std::vector<Vector3> tan(vertices.size(), Vector3(0.0f)), bit(vertices.size(), Vector3(0.0f));
    for (const auto& sub : subMeshes_)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t i0 = sub[i], i1 = sub[i + 1], i2 = sub[i + 2];
            Vector3 e1 = vertices[i1] - vertices[i0], e2 = vertices[i2] - vertices[i0];
            Vector2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
            // Twice the signed area of the triangle in UV space. For UVs (0,0), (1,0), (0,1) it is
            // 1 and the tangent is simply the first edge. Near 0 the UVs coincide or lie on a
            // line, and the division would blow up.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::fabs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            Vector3 t = (e1 * d2.y - e2 * d1.y) * r, b = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t k : {i0, i1, i2}) {
                tan[k] += t;
                bit[k] += b;
            }
        }
    for (size_t k = 0; k < vertices.size(); ++k) {
        Vector3 n = k < normals.size() ? normals[k] : Vector3(0, 1, 0);
        // Removes the part along the normal, so the tangent lies in the surface even where
        // averaged normals lean away from the triangles.
        Vector3 t = Vec::normalized(tan[k] - n * glm::dot(n, tan[k]));
        // Tangents that cancelled out, or a vertex without triangles, leave no direction to store.
        if (glm::dot(t, t) < 0.5f) continue;
        // w records handedness: mirrored UVs give -1, which lets the bitangent be rebuilt as
        // cross(n, t) * w.
        float w = glm::dot(glm::cross(n, t), bit[k]) < 0.0f ? -1.0f : 1.0f;
        tangents[k] = Vector4(t, w);
    }
    apply();
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex; starting from zero would stretch the box to the origin for a mesh
    // that lies elsewhere.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

// Text format, one record per line:
//   ccmesh 1
//   v x y z            vertex position
//   n x y z            normal of the vertex with the same index
//   t u v              first UV set
//   u u v              second UV set
//   c r g b a          vertex colour
//   g tx ty tz w       tangent
//   s                  starts the next sub-mesh (the first one is implicit)
//   f a b c            triangle of the current sub-mesh (0-based vertex indices)
//   w i0 i1 i2 i3 w0 w1 w2 w3   four bone indices and weights of the vertex with this index
//   p m0 .. m15        bind pose of the next bone (column-major)
//   k name             starts a blend shape
//   d i dx dy dz [nx ny nz]     offset of vertex i in the current blend shape
// '#' starts a comment. Attribute counts must match the vertex count (or be zero).
std::shared_ptr<Mesh> Mesh::parse(const std::string& text, const std::string& what) {
    auto fail = [&](int line, const std::string& why) -> std::shared_ptr<Mesh> {
        Log::warning("Mesh \"" + what + "\" is not readable (line " + std::to_string(line) + ": " + why + ")");
        return nullptr;
    };
    auto mesh = std::make_shared<Mesh>();
    mesh->setName(what);
    // One list from the start, since the first sub-mesh has no "s" record.
    std::vector<std::vector<uint32_t>> subs(1);
    const TextRecordsResult read = readTextRecords(text, "ccmesh", 1, [&](const std::string& tag, std::istringstream& ls) -> std::string {
        // Zeroed so that the shared finite check at the end of the callback also passes for
        // records that use fewer than four numbers.
        float a = 0, b = 0, c = 0, d = 0;
        if (tag == "v" || tag == "n") {
            if (!(ls >> a >> b >> c)) return "expected three numbers";
            (tag == "v" ? mesh->vertices : mesh->normals).emplace_back(a, b, c);
        } else if (tag == "t" || tag == "u") {
            if (!(ls >> a >> b)) return "expected two numbers";
            (tag == "t" ? mesh->uv : mesh->uv2).emplace_back(a, b);
        } else if (tag == "c" || tag == "g") {
            if (!(ls >> a >> b >> c >> d)) return "expected four numbers";
            if (tag == "c") mesh->colors.emplace_back(a, b, c, d);
            else mesh->tangents.emplace_back(a, b, c, d);
        } else if (tag == "w") {
            BoneWeight w;
            // Only the sign can be checked here, as the bind poses may come later in the text. The
            // upper limit is tested after reading.
            for (int& i : w.boneIndex)
                if (!(ls >> i) || i < 0) return "expected four bone indices";
            for (float& x : w.weight)
                if (!(ls >> x) || !std::isfinite(x)) return "expected four weights";
            mesh->boneWeights.push_back(w);
        } else if (tag == "p") {
            Matrix4 m(1.0f);
            // The first subscript is the column: number 6 goes to column 1, row 2.
            for (int i = 0; i < 16; ++i)
                if (!(ls >> m[i / 4][i % 4]) || !std::isfinite(m[i / 4][i % 4])) return "expected sixteen numbers";
            mesh->bindposes.push_back(m);
        } else if (tag == "k") {
            BlendShape shape;
            if (!(ls >> shape.name)) return "blend shape without a name";
            mesh->blendShapes.push_back(std::move(shape));
        } else if (tag == "d") {
            // Signed, so that a negative index is refused rather than wrapping round to a large
            // unsigned one.
            long long i;
            float nx = 0, ny = 0, nz = 0;
            if (mesh->blendShapes.empty()) return "offset before any blend shape";
            if (!(ls >> i >> a >> b >> c) || i < 0) return "expected an index and three numbers";
            BlendShape& shape = mesh->blendShapes.back();
            // The normal is optional: a record that ends after dz fails this read, which only
            // means that it has none.
            const bool hasNormal = static_cast<bool>(ls >> nx >> ny >> nz);
            if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(nz)) return "number out of range";
            shape.indices.push_back(static_cast<uint32_t>(i));
            shape.deltaPositions.emplace_back(a, b, c);
            if (hasNormal) shape.deltaNormals.emplace_back(nx, ny, nz);
        } else if (tag == "s") {
            subs.emplace_back();
        } else if (tag == "f") {
            long long i0, i1, i2;
            if (!(ls >> i0 >> i1 >> i2) || i0 < 0 || i1 < 0 || i2 < 0) return "expected three indices";
            subs.back().insert(subs.back().end(),
                               {static_cast<uint32_t>(i0), static_cast<uint32_t>(i1), static_cast<uint32_t>(i2)});
        } else {
            return "unknown record \"" + tag + "\"";
        }
        // The values are already stored by now, which does no harm because a failed parse discards
        // the whole mesh.
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
            return "number out of range";
        return {};
    });
    if (!read.ok) return fail(read.line, read.why);
    const int lineNo = read.line;
    const size_t n = mesh->vertices.size();
    auto matches = [n](size_t k) { return k == 0 || k == n; };
    if (!matches(mesh->normals.size()) || !matches(mesh->uv.size()) || !matches(mesh->uv2.size()) ||
        !matches(mesh->colors.size()) || !matches(mesh->tangents.size()))
        return fail(lineNo, "attribute count differs from the vertex count");
    // Checked once everything is read, so faces may come before the vertices they use.
    for (const auto& s : subs)
        for (uint32_t i : s)
            if (i >= n) return fail(lineNo, "index " + std::to_string(i) + " outside the vertices");
    if (!matches(mesh->boneWeights.size())) return fail(lineNo, "bone weight count differs from the vertex count");
    // Without any bind poses only bone 0 is accepted; with three, bones 0 to 2 are.
    for (const BoneWeight& w : mesh->boneWeights)
        for (int b : w.boneIndex)
            if (static_cast<size_t>(b) >= std::max<size_t>(1, mesh->bindposes.size()))
                return fail(lineNo, "bone " + std::to_string(b) + " has no bind pose");
    for (const BlendShape& shape : mesh->blendShapes) {
        for (uint32_t i : shape.indices)
            if (i >= n) return fail(lineNo, "blend shape \"" + shape.name + "\" moves a vertex outside the mesh");
        // Normals are paired with indices by position, so a gap would shift all later ones onto
        // the wrong vertices.
        if (!shape.deltaNormals.empty() && shape.deltaNormals.size() != shape.indices.size())
            return fail(lineNo, "blend shape \"" + shape.name + "\" has normals for some offsets only");
    }
    // Read record by record, each list grew by doubling; the mesh keeps only what it holds.
    for (auto& s : subs) s.shrink_to_fit();
    mesh->vertices.shrink_to_fit();
    mesh->normals.shrink_to_fit();
    mesh->tangents.shrink_to_fit();
    mesh->uv.shrink_to_fit();
    mesh->uv2.shrink_to_fit();
    mesh->colors.shrink_to_fit();
    mesh->boneWeights.shrink_to_fit();
    // The sub-meshes must be in place before the normals and tangents are derived, because both
    // walk the triangles. Normals go first, as tangents are made perpendicular to them.
    mesh->subMeshes_ = std::move(subs);
    if (mesh->normals.empty()) mesh->recalculateNormals();
    if (mesh->tangents.empty() && !mesh->uv.empty()) mesh->recalculateTangents();
    mesh->recalculateBounds();
    return mesh;
}

// Bind poses follow the bone weights that refer to them, which parse() allows because it checks
// bones at the end. Bounds are not written, since parse() works them out again.
std::string Mesh::serialize() const {
    std::ostringstream o;
    o << "ccmesh 1\n";
    for (const auto& v : vertices) o << "v " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    for (const auto& v : normals) o << "n " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    for (const auto& v : uv) o << "t " << v.x << ' ' << v.y << '\n';
    for (const auto& v : uv2) o << "u " << v.x << ' ' << v.y << '\n';
    for (const auto& c : colors) o << "c " << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a << '\n';
    for (const auto& t : tangents) o << "g " << t.x << ' ' << t.y << ' ' << t.z << ' ' << t.w << '\n';
    for (const auto& w : boneWeights)
        o << "w " << w.boneIndex[0] << ' ' << w.boneIndex[1] << ' ' << w.boneIndex[2] << ' ' << w.boneIndex[3] << ' '
          << w.weight[0] << ' ' << w.weight[1] << ' ' << w.weight[2] << ' ' << w.weight[3] << '\n';
    for (const auto& m : bindposes) {
        o << 'p';
        for (int i = 0; i < 16; ++i) o << ' ' << m[i / 4][i % 4];
        o << '\n';
    }
    for (const auto& shape : blendShapes) {
        o << "k " << shape.name << '\n';
        for (size_t i = 0; i < shape.indices.size(); ++i) {
            const Vector3& d = shape.deltaPositions[i];
            o << "d " << shape.indices[i] << ' ' << d.x << ' ' << d.y << ' ' << d.z;
            if (i < shape.deltaNormals.size())
                o << ' ' << shape.deltaNormals[i].x << ' ' << shape.deltaNormals[i].y << ' ' << shape.deltaNormals[i].z;
            o << '\n';
        }
    }
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        // Only a separator: three sub-meshes give two "s" lines, and an empty sub-mesh keeps its
        // place, so the numbering survives a reload.
        if (s > 0) o << "s\n";
        const auto& sub = subMeshes_[s];
        for (size_t i = 0; i + 2 < sub.size(); i += 3) o << "f " << sub[i] << ' ' << sub[i + 1] << ' ' << sub[i + 2] << '\n';
    }
    return o.str();
}

// The first of equal names wins; -1 means that there is none.
int Mesh::blendShapeIndex(const std::string& name) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives nullptr both for a missing asset and for an unreadable one; the first is reported here,
// the second logged by parse().
std::shared_ptr<Mesh> Mesh::loadAsset(const std::string& name) {
    auto bytes = Assets::loadBytes(name, {".mesh"});
    if (!bytes) {
        Assets::reportMissing("mesh", name);
        return nullptr;
    }
    return parse(std::string(bytes->begin(), bytes->end()), name);
}

}  // namespace cc

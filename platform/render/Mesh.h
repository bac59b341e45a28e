#pragma once
// Geometry: vertices with normals, tangents, two UV sets and colours, split into sub-meshes
// (one material each), with bounds. Loaded from the asset tree ("<name>.mesh", a small text
// format written by tools/makeassets) or built in code. A skinned mesh also carries four bone
// weights per vertex, one bind pose per bone and blend shapes (sparse vertex offsets).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace cc {

// Up to four bones move a vertex; the weights of a skinned vertex add up to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

// A named set of vertex offsets added with a weight (a closed eyelid, a smile).
struct BlendShape {
    std::string name;
    std::vector<uint32_t> indices;  // the vertices it moves
    std::vector<Vector3> deltaPositions;  // one per index
    std::vector<Vector3> deltaNormals;    // empty or one per index
};

class Mesh : public Object {
public:
    Mesh() = default;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // empty or one per vertex
    std::vector<Vector4> tangents;  // empty or one per vertex (w = handedness)
    std::vector<Vector2> uv;        // empty or one per vertex
    std::vector<Vector2> uv2;       // empty or one per vertex
    std::vector<Color> colors;      // empty or one per vertex
    std::vector<BoneWeight> boneWeights;  // empty or one per vertex
    // Per bone: mesh space to the bone's own space in the bind pose.
    std::vector<Matrix4> bindposes;
    std::vector<BlendShape> blendShapes;
    // Index of the blend shape with this name, or -1.
    int blendShapeIndex(const std::string& name) const;
    bool isSkinned() const { return !boneWeights.empty() || !blendShapes.empty(); }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int n);
    // Triangle list of a sub-mesh; indices outside the vertex range are dropped (logged once).
    void setTriangles(const std::vector<uint32_t>& indices, int subMesh = 0);
    const std::vector<uint32_t>& triangles(int subMesh = 0) const;
    size_t indexCount() const;

    void recalculateNormals();
    void recalculateTangents();
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }

    // Marks the geometry changed so the renderer uploads it again.
    void apply() { ++version_; }
    uint64_t version() const { return version_; }

    // Parses the text mesh format; nullptr (and one log line naming `what`) on bad input.
    static std::shared_ptr<Mesh> parse(const std::string& text, const std::string& what);
    std::string serialize() const;
    // Asset loader: "<name>.mesh" in the asset tree.
    static std::shared_ptr<Mesh> loadAsset(const std::string& name);

private:
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace cc

#pragma once
// What the mesh exploder works out once per source mesh, so that an explosion only copies
// arrays: one combined two-sided mesh of all triangles (Visual) or one small flat mesh per
// triangle (Physics), with each triangle's flight direction and centre.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace cc::game {

struct MeshExplosionPreparation {
    std::shared_ptr<Mesh> startMesh;             // Visual: six vertices per source triangle
    std::vector<Vector3> triangleNormals;        // unit flight direction per triangle
    std::vector<Vector3> triangleCentroids;      // per triangle (Visual: in mesh space)
    int totalFrontTriangles = 0;                 // triangles of the source mesh
    std::vector<std::shared_ptr<Mesh>> physicsMeshes;  // Physics: one flat piece per triangle
    std::vector<Quaternion> rotations;           // Physics: turns a flat piece back into place
    std::vector<int> frontMeshTrianglesPerSubMesh;     // Physics: triangles of each sub-mesh
};

}  // namespace cc::game

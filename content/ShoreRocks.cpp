#include "content/ShoreRocks.h"

#include <cmath>

#include "content/RaceLevelParts.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

ShoreRockLook shoreRockLook(int level, bool snow) {
    if (snow) return {rgb(214, 222, 232), 0.75f};
    if (level >= 16) return {rgb(150, 205, 235), 0.5f};   // ice blocks
    if (level >= 11) return {rgb(96, 122, 84), 0.85f};    // mossy boulders
    if (level >= 6) return {rgb(70, 70, 78), 0.8f};       // basalt
    return {rgb(206, 160, 108), 0.7f};                    // sandstone
}

std::shared_ptr<Mesh> shoreRockMesh(int seed, float height) {
    std::shared_ptr<Mesh> m = MeshShapes::sphere(0.5f, 10, 7);
    const float sx = 0.37f * static_cast<float>(seed % 7) + 1.3f, sz = 0.61f * static_cast<float>(seed % 5) + 2.1f;
    for (Vector3& v : m->vertices) {
        // Bumps from the direction alone, so the sphere's seam vertices stay together.
        const Vector3 d = glm::length(v) > 1e-5f ? glm::normalize(v) : Vector3(0, 1, 0);
        const float bump = 0.75f + 0.5f * Mathf::PerlinNoise(d.x * 1.7f + sx, d.z * 1.7f + d.y * 0.9f + sz);
        v = d * (0.5f * bump);
        v.y = (v.y + 0.5f * bump * 0.35f) * height;  // flattened, sitting a little into the ground
    }
    m->recalculateNormals();
    m->recalculateBounds();
    return m;
}

}  // namespace cc::content

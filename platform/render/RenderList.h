#pragma once
// What a camera sees this frame, in drawing order: opaque items front to back (grouped by
// queue) with the sky after them, then transparent items back to front, then particle systems
// back to front. Built
// without any GPU, so headless tests can check culling and order.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinPose.h"

namespace cc {

class Camera;
class MeshRenderer;
class ParticleSystem;

struct DrawItem {
    Matrix4 model{1.0f};
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<Material> material;  // never null (a default material stands in)
    const MeshRenderer* renderer = nullptr;
    const SkinPose* skin = nullptr;  // bones and blend shapes of a skinned renderer
    float distance = 0.0f;  // from the camera to the bounds centre
    Vector3 centre{0.0f};   // world bounds as a sphere
    float radius = 0.0f;
    int queue = 2000;
};

struct RenderList {
    std::vector<DrawItem> opaque;       // queue < 2500 (sky last)
    std::vector<DrawItem> transparent;  // queue >= 2500 or a blending shader
    std::vector<ParticleSystem*> particles;
    std::vector<DrawItem> shadowCasters;  // every visible-layer caster within `shadowDistance`
    int culled = 0;
};

// Renderers on the camera's culling mask whose bounds touch its view frustum (every renderer on
// the mask without `cull`: what the camera may turn to see).
RenderList buildRenderList(const Camera& camera, float shadowDistance = 0.0f, bool cull = true);

// The six planes of a view-projection matrix (normals point inside) and a sphere test.
struct Frustum {
    Vector4 planes[6];
    static Frustum fromMatrix(const Matrix4& viewProj);
    bool intersectsSphere(const Vector3& c, float r) const;
};

}  // namespace cc

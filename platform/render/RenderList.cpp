/*
 * Gathers what one camera should draw into sorted lists. Each mesh renderer that is active, on a
 * layer in the camera's mask and has vertices is reduced to a bounding sphere, which is tested
 * against frustum planes taken from projection times view. Survivors give one item per non-empty
 * sub-mesh, filed as opaque, transparent or shadow caster. Sorting waits until the gathering is
 * done, and particle systems follow their own shorter path.
 */
#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/core/Slots.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace cc {

// A point is inside the clip volume when -w <= x, y, z <= w, so each plane is the w row plus or
// minus another row. With an identity matrix, r3 + r0 is (1, 0, 0, 1), and a point at x = -1 gives
// 0, right on that plane.
Frustum Frustum::fromMatrix(const Matrix4& m) {
    Frustum f;
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    // Unit normals make the plane equation a true distance, which intersectsSphere compares with a
    // radius. A zero normal is left alone to avoid dividing by zero.
    for (auto& p : f.planes) {
        float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -3, radius 2 is rejected
// and radius 3 is kept. A sphere outside near a corner can still pass, which costs a draw but
// loses nothing visible.
bool Frustum::intersectsSphere(const Vector3& c, float r) const {
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
}

namespace {
std::shared_ptr<Material> defaultMaterial() {
    struct Holder {
        std::shared_ptr<Material> m = std::make_shared<Material>();
    };
    return Slots::current().get<Holder>().m;
}
}  // namespace

RenderList buildRenderList(const Camera& camera, float shadowDistance, bool cull) {
    RenderList out;
    const Vector3 eye = camera.transform().position();
    const Frustum frustum = Frustum::fromMatrix(camera.projectionMatrix() * camera.worldToCameraMatrix());
    for (MeshRenderer* r : SceneObject::findObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->visible) continue;
        if (!LayerMask::contains(camera.cullingMask, r->sceneObject().layer())) continue;
        auto* filter = r->getComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
        const Bounds b = r->worldBounds();
        const float radius = glm::length(b.extents);
        const float dist = glm::length(b.center - eye);
        const bool inView = !cull || frustum.intersectsSphere(b.center, radius);
        // Independent of inView, because an object off screen can throw a shadow into view. The
        // sphere's near side counts: distance 55 with radius 10 still casts at a shadowDistance of
        // 50.
        const bool caster = r->shadowCastingMode == ShadowCastingMode::On && shadowDistance > 0 &&
                            (!cull || dist - radius < shadowDistance);
        // Counts renderers, not sub-meshes, including those kept just as shadow casters.
        if (!inView) ++out.culled;
        if (!inView && !caster) continue;
        const auto& mesh = filter->sharedMesh;
        const auto& mats = r->sharedMaterials();
        const SkinPose* skin = mesh->isSkinned() ? r->skinPose() : nullptr;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->triangles(s).empty()) continue;
            DrawItem item;
            item.model = r->transform().localToWorldMatrix();
            item.mesh = mesh;
            item.subMesh = s;
            // More sub-meshes than materials: the last material covers the rest.
            std::shared_ptr<Material> m = mats.empty() ? nullptr : mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)];
            item.material = m ? m : defaultMaterial();
            // The renderer and skin pointers are not owned, so the list must not outlive them;
            // mesh and material are shared.
            item.renderer = r;
            item.skin = skin;
            item.distance = dist;
            item.centre = b.center;
            item.radius = radius;
            item.queue = item.material->renderQueue();
            const bool blended = item.material->effectiveShader().isTransparent() || item.queue >= 2500;
            // The caster list takes a copy first, since the push below moves the item away.
            if (caster && !blended) out.shadowCasters.push_back(item);
            if (!inView) continue;
            (blended ? out.transparent : out.opaque).push_back(std::move(item));
        }
    }
    // The sky sits at the far plane behind everything: drawn after the other opaque items, it
    // shades only the pixels nothing covers instead of the whole screen.
    auto sky = [](const DrawItem& i) { return i.material->effectiveShader().program() == ShaderProgram::Skybox; };
    std::stable_sort(out.opaque.begin(), out.opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
        // Compared before the queue, because a sky shader from Shader::find has queue 1000 and
        // could otherwise sort first.
        if (sky(a) != sky(b)) return sky(b);
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance < b.distance;
    });
    // Blending needs what lies behind to be drawn already, so within a queue distance 20 comes
    // before distance 5.
    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    // Particle systems are not tested against the frustum and do not add to culled.
    for (ParticleSystem* p : SceneObject::findObjectsOfType<ParticleSystem>()) {
        if (!p->isActiveAndEnabled() || p->particleCount() == 0) continue;
        if (!LayerMask::contains(camera.cullingMask, p->sceneObject().layer())) continue;
        out.particles.push_back(p);
    }
    std::stable_sort(out.particles.begin(), out.particles.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return glm::length(a->transform().position() - eye) > glm::length(b->transform().position() - eye);
    });
    return out;
}

}  // namespace cc

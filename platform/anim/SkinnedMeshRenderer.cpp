/*
 * Turns blend shape weights and bone transforms into a skin pose, and can apply that pose on the
 * CPU to bake a plain mesh. The mesh comes from the MeshFilter found through getComponent, so it
 * may be absent or change between calls. Both skinPose and bakeMesh recompute the pose into one
 * shared member, which means a later call overwrites what an earlier pointer shows.
 */
#include "platform/anim/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace cc {

namespace {
// sharedMesh returns a reference, so the case without a filter needs an empty pointer that
// outlives the call.
const std::shared_ptr<Mesh> kNoMesh;

bool finite(const Matrix4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}
}  // namespace

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::sharedMesh() const {
    auto* filter = getComponent<MeshFilter>();
    return filter ? filter->sharedMesh : kNoMesh;
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
    // Weights may be set before there is a mesh to check against; the upper limit then bounds how
    // far the list can grow.
    if (index < 0 || index > 1000 || !std::isfinite(weight)) return;
    const auto& mesh = sharedMesh();
    if (mesh && index >= static_cast<int>(mesh->blendShapes.size())) return;
    if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(static_cast<size_t>(index) + 1, 0.0f);
    weights_[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::getBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

// Skinning needs exactly one live bone per bind pose, since both lists are read with the same
// index.
bool SkinnedMeshRenderer::bonesValid() const {
    const auto& mesh = sharedMesh();
    if (!mesh || mesh->boneWeights.empty()) return false;
    if (mesh->bindposes.empty() || bones.size() != mesh->bindposes.size()) return false;
    return std::all_of(bones.begin(), bones.end(), [](const Ref<SceneObject>& b) { return static_cast<bool>(b); });
}

bool SkinnedMeshRenderer::computePose() const {
    const auto& mesh = sharedMesh();
    if (!mesh) return false;
    const size_t shapes = mesh->blendShapes.size();
    pose_.shapeWeights.assign(shapes, 0.0f);
    // Weights are kept as 0 to 100 and used as factors, so 50 becomes 0.5. Shapes without a stored
    // weight stay at 0.
    for (size_t i = 0; i < shapes && i < weights_.size(); ++i) pose_.shapeWeights[i] = weights_[i] / 100.0f;
    pose_.bones.clear();
    if (!bonesValid()) {
        if (!warned_ && !mesh->boneWeights.empty()) {
            warned_ = true;
            Log::warning("SkinnedMeshRenderer \"" + sceneObject().name() + "\": " + std::to_string(bones.size()) +
                         " bones for " + std::to_string(mesh->bindposes.size()) +
                         " bind poses (or a bone is gone); the figure keeps its bind pose");
        }
        // Blend shapes alone still work: every vertex follows the renderer itself.
        if (mesh->boneWeights.empty()) pose_.bones.assign(1, Matrix4(1.0f));
        // True for a mesh without bone weights, which got the single identity matrix; false for a
        // skinned mesh whose bones do not match. The shape weights are filled in either way.
        return !pose_.bones.empty();
    }
    const Matrix4 toLocal = transform().worldToLocalMatrix();
    pose_.bones.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        // Read from right to left: mesh space to the bone's bind space, then to the world by the
        // bone's present pose, then into the renderer's space. Moving renderer and bones together
        // therefore changes nothing here.
        Matrix4 m = toLocal * bones[i]->transform().localToWorldMatrix() * mesh->bindposes[i];
        // A bone that went bad (a division by zero somewhere) keeps its bind place instead.
        pose_.bones[i] = finite(m) ? m : Matrix4(1.0f);
    }
    return true;
}

const SkinPose* SkinnedMeshRenderer::skinPose() const { return computePose() ? &pose_ : nullptr; }

void SkinnedMeshRenderer::bakeMesh(Mesh& out) const {
    const auto& mesh = sharedMesh();
    out.vertices.clear();
    out.normals.clear();
    if (!mesh) return;
    std::vector<Vector3> pos = mesh->vertices;
    std::vector<Vector3> nrm = mesh->normals;
    // Fills in up-facing normals where the mesh has too few, so the loops below can index both
    // arrays alike.
    nrm.resize(pos.size(), Vector3(0, 1, 0));
    // Even when this is false, the shape weights are valid for this mesh, so blend shapes are
    // still baked. They go on before the bones because their deltas are in unposed mesh space.
    const bool posed = computePose();
    for (size_t s = 0; s < mesh->blendShapes.size() && s < pose_.shapeWeights.size(); ++s) {
        const float w = pose_.shapeWeights[s];
        if (w == 0.0f) continue;
        const BlendShape& shape = mesh->blendShapes[s];
        for (size_t k = 0; k < shape.indices.size(); ++k) {
            pos[shape.indices[k]] += shape.deltaPositions[k] * w;
            if (k < shape.deltaNormals.size()) nrm[shape.indices[k]] += shape.deltaNormals[k] * w;
        }
    }
    if (posed && !mesh->boneWeights.empty() && pose_.bones.size() == mesh->bindposes.size()) {
        for (size_t i = 0; i < pos.size(); ++i) {
            const BoneWeight& bw = mesh->boneWeights[i];
            Matrix4 m(0.0f);
            // Blends the four matrices by weight: two bones at 0.5 each, one unmoved and one
            // shifted by 2 along x, move the vertex by 1.
            for (size_t k = 0; k < 4; ++k) m += pose_.bones[static_cast<size_t>(bw.boneIndex[k])] * bw.weight[k];
            pos[i] = Vector3(m * Vector4(pos[i], 1.0f));
            // The 3x3 part leaves out translation, which must not affect a direction. Blended
            // rotations can shorten the normal, hence the normalising.
            nrm[i] = Vec::normalized(glm::mat3(m) * nrm[i]);
        }
    }
    out.vertices = std::move(pos);
    out.normals = std::move(nrm);
    out.setSubMeshCount(mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) out.setTriangles(mesh->triangles(s), s);
    out.recalculateBounds();
}

Bounds SkinnedMeshRenderer::worldBounds() const {
    Bounds b = MeshRenderer::worldBounds();
    // Bones may carry the surface away from the renderer (a figure thrown out of its seat):
    // the box follows the root bone, grown so bent limbs stay inside.
    if (rootBone && bonesValid()) b.center = rootBone->transform().position();
    // The largest extent is used on all axes, since a turned figure may lie along any of them:
    // extents 0.5, 1 and 0.3 become 1.5 each. This also applies when the centre was not moved.
    b.extents = Vector3(std::max({b.extents.x, b.extents.y, b.extents.z}) * 1.5f);
    return b;
}

}  // namespace cc

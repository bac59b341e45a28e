/*
 * Keeps a renderer's material list and works out its world-space box. The list starts out shared;
 * material() and materials() go through makeOwn(), which replaces each slot with a copy and sets a
 * flag so this happens once. Both setters clear that flag, so the next request copies the whole
 * list again.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/MeshFilter.h"

namespace cc {

// The flag starts false even if the source owned its materials: both lists now hold the same
// pointers, so this renderer must still copy before changing them.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), shadowCastingMode(other.shadowCastingMode), receiveShadows(other.receiveShadows),
      useLightProbes(other.useLightProbes), useReflectionProbes(other.useReflectionProbes), visible(other.visible),
      materials_(other.materials_), ownsMaterials_(false) {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(m);
    ownsMaterials_ = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    ownsMaterials_ = false;
}

void MeshRenderer::makeOwn() {
    if (ownsMaterials_) return;
    if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
    for (auto& m : materials_) {
        // A null slot becomes a default material named "Material (Instance)", so material() never
        // returns null.
        auto copy = m ? std::make_shared<Material>(*m) : std::make_shared<Material>();
        copy->setName((m ? m->name() : std::string("Material")) + " (Instance)");
        m = std::move(copy);
    }
    ownsMaterials_ = true;
}

std::shared_ptr<Material> MeshRenderer::material() {
    makeOwn();
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    makeOwn();
    return materials_;
}

Bounds MeshRenderer::worldBounds() const {
    const Matrix4& m = transform().localToWorldMatrix();
    auto* filter = getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return {Mat::transformPoint(m, Vector3(0.0f)), Vector3(0.0f)};
    const Bounds& b = filter->sharedMesh->bounds();
    // The box of the transformed box: centre moves, extents grow by |rotation*scale|.
    Vector3 c = Mat::transformPoint(m, b.center);
    // m[j][i] is column j, row i. Extents (1, 2, 3) turned 90 degrees about Z become (2, 1, 3);
    // without abs, negative terms would shrink the box.
    Vector3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * b.extents[j];
    return {c, e};
}

}  // namespace cc

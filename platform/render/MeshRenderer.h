#pragma once
// Draws the MeshFilter's mesh on the same object, one material per sub-mesh. The shared
// materials are shared with every renderer (and scene) that uses them; material() makes this
// renderer's own copies on first use, after which changes reach only this renderer.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinPose.h"

namespace cc {

enum class ShadowCastingMode { Off, On };

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    // A copy uses the same materials as the original until it asks for its own.
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);

    // This renderer's own copy of its first material (made on first use).
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    bool hasOwnMaterials() const { return ownsMaterials_; }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool useLightProbes = true;
    bool useReflectionProbes = true;
    // Drawn at all (the component's enabled flag also hides it).
    bool visible = true;

    // World-space bounds of the mesh (empty bounds at the object's position without one).
    virtual Bounds worldBounds() const;
    // The pose a skinned renderer draws its mesh in this frame; nullptr draws the stored mesh.
    virtual const SkinPose* skinPose() const { return nullptr; }

private:
    void makeOwn();
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsMaterials_ = false;
};

}  // namespace cc

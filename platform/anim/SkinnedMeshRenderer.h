#pragma once
// Draws the MeshFilter's skinned mesh bent by its bones and blend shapes. The bones are scene
// objects (a figure's skeleton); each frame the renderer hands the GPU one matrix per bone, and
// headless queries that need the bent surface call bakeMesh(), which does the same sum on the CPU.
//
// A mesh without bind poses, a bone list that does not match them, or a bone that is gone
// leaves the figure in its bind pose, with one log line per renderer.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace cc {

class SceneObject;

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // One per bind pose of the mesh, in the mesh's bone order.
    std::vector<Ref<SceneObject>> bones;
    // Bounds are taken around this bone (the hips) so a figure thrown about stays drawn.
    Ref<SceneObject> rootBone;

    const std::shared_ptr<Mesh>& sharedMesh() const;
    // Blend-shape weights, 0 to 100 (as figure tools write them); out-of-range indices are ignored.
    void setBlendShapeWeight(int index, float weight);
    float getBlendShapeWeight(int index) const;

    // The mesh as drawn this frame, in the renderer's local space: blend shapes, then bones.
    void bakeMesh(Mesh& out) const;
    // True while the bones can bend the mesh (else it shows its bind pose).
    bool bonesValid() const;

    Bounds worldBounds() const override;
    const SkinPose* skinPose() const override;

private:
    // Fills pose_ for the current bone positions; false when the bones cannot be used.
    bool computePose() const;
    std::vector<float> weights_;  // 0..100 per blend shape
    mutable SkinPose pose_;
    mutable bool warned_ = false;
};

}  // namespace cc

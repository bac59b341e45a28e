#pragma once
// What a skinned renderer hands the GPU each frame: one matrix per bone (from the mesh's bind
// space into the renderer's local space) and one weight per blend shape. The renderer draws the
// mesh through these; a renderer without a pose draws the mesh as it is stored (its bind pose).
#include <vector>

#include "platform/core/Math.h"

namespace cc {

struct SkinPose {
    std::vector<Matrix4> bones;
    std::vector<float> shapeWeights;  // 0..1
};

// Bones and blend shapes the GL renderer skins on the GPU; a mesh beyond them is drawn unskinned.
constexpr int kMaxGpuBones = 40;
constexpr int kMaxGpuBlendShapes = 4;

}  // namespace cc

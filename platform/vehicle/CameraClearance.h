#pragma once
// Keeps a chase camera where it can see: out of walls, hills and props, and above the sea.
// The camera is lifted to `aboveWater` over `waterLevel` first, then put where a ray from the
// point it looks at towards that place first meets something solid, `radius` short of it
// (triggers and the followed car's own colliders do not count). Chase cameras call it after
// placing themselves, every frame.
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace cc {

class Rigidbody;

struct CameraClearance {
    float radius = 0.35f;  // how close the camera's lens may come to a surface
    float waterLevel = -std::numeric_limits<float>::infinity();  // the sea surface; none by default
    float aboveWater = 0.6f;
    uint32_t layerMask = kDefaultRaycastLayers;

    // Where a camera that wants `wanted` and looks at `focus` may be; `followed` is the body
    // it follows (may be null).
    Vector3 place(const Vector3& focus, const Vector3& wanted, const Rigidbody* followed) const;
};

}  // namespace cc

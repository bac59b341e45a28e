#pragma once
// A triangle mesh (static ground, track pieces) or, with `convex`, its convex hull. A moving
// body only carries the hull: a non-convex mesh under a body is used as its hull too.
//
// A static mesh made `smooth` is met as the surface its triangles make together: a body that
// touches it where two triangles join (a seam across a ramp, the crease between two faces)
// is pushed off along the surface's normal there. Unsmoothed, such a contact may take the
// seam's own direction, along the surface, and stop a sliding body dead. Smoothing trusts the
// winding: each triangle's front, (b - a) x (c - a), faces out of the solid.
#include <vector>

#include "platform/physics/Collider.h"

namespace cc {

class MeshCollider : public Collider {
public:
    // Degenerate triangles (repeated or collinear corners) and out-of-range indices are dropped
    // with one log line; non-finite vertices reject the whole mesh (it keeps the old one).
    bool setMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void setConvex(bool c);
    bool smooth() const { return smooth_; }
    void setSmooth(bool s);

    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, Vector3& offset,
                                                 ColliderState& state) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
    bool smooth_ = false;
};

}  // namespace cc

/*
 * Stores a filtered triangle list and builds one of two Bullet shapes from it: a convex hull, or a
 * triangle mesh with a search tree for static use. The Bullet mesh shapes keep plain pointers to
 * their source data, so the triangle data, the edge map and any wrapped shape are owned by the
 * ColliderState and must live as long as the shape returned.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace cc {

bool MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    for (const Vector3& v : vertices)
        if (!Vec::isFinite(v)) {
            Log::warning("MeshCollider '" + sceneObject().name() + "': rejected mesh with non-finite vertices");
            return false;
        }
    std::vector<int> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    const int n = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        // The cross product's length is twice the triangle's area, so the limit on its square
        // drops triangles with an area below about 5e-8.
        Vector3 area = Vec::cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                                  vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
        if (Vec::sqrMagnitude(area) < 1e-14f) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    // One or two leftover indices count as one dropped triangle: 7 indices give two triangles and
    // one drop.
    if (indices.size() % 3 != 0) ++dropped;
    if (dropped)
        Log::warning("MeshCollider '" + sceneObject().name() + "': dropped " + std::to_string(dropped) +
                     " degenerate or out-of-range triangles");
    // Stored only after all checks, so a rejected mesh leaves the old one whole. Vertices of
    // dropped triangles stay, which keeps the indices valid, and they still count towards the
    // hull.
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    shapeChanged();
    return true;
}

void MeshCollider::setConvex(bool c) {
    if (c == convex_) return;
    convex_ = c;
    shapeChanged();
}

void MeshCollider::setSmooth(bool s) {
    if (s == smooth_) return;
    smooth_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vector3& scale, Vector3& offset,
                                                           ColliderState& state) const {
    offset = Vector3(0.0f);
    // The inner shape goes first because it points into the triangle data. A mesh shape from an
    // earlier call must not be used after this.
    state.inner.reset();
    state.mesh.reset();
    state.edges.reset();
    // A body can only carry the hull.
    if (convex_ || state.home) {
        if (vertices_.empty()) return nullptr;
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale is baked into the points here. Passing false puts off the bounding box, which
        // recalcLocalAabb() then works out once for all points.
        for (const Vector3& v : vertices_) hull->addPoint(toBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    if (indices_.empty()) return nullptr;
    state.mesh = std::make_unique<btTriangleMesh>();
    for (size_t t = 0; t + 2 < indices_.size(); t += 3)
        state.mesh->addTriangle(toBt(vertices_[static_cast<size_t>(indices_[t])]),
                                toBt(vertices_[static_cast<size_t>(indices_[t + 1])]),
                                toBt(vertices_[static_cast<size_t>(indices_[t + 2])]));
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(state.mesh.get(), true);
    // The angle at every inner edge, which the world's contact callback uses to turn a contact
    // at an edge to the normal of the surface there.
    if (smooth_) {
        state.edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(bvh.get(), state.edges.get());
    }
    // At unit scale the tree shape is returned as it is. Otherwise a wrapper applies the scale and
    // only points to the tree shape, which therefore moves into the state to stay alive.
    if (glm::all(glm::lessThan(glm::abs(scale - Vector3(1.0f)), Vector3(1e-6f)))) return bvh;
    auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), toBt(scale));
    state.inner = std::move(bvh);
    return scaled;
}

}  // namespace cc

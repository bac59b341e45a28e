/*
 * Box tests and growth done on corners that are derived from the stored centre and half-size, then
 * converted back.
 */
#include "platform/core/Geometry.h"

namespace cc {

void Bounds::encapsulate(const Vector3& p) {
    Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    *this = fromMinMax(lo, hi);
}

bool Bounds::contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes that only touch count as intersecting, and a gap on one axis is enough to return
    // false.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Bounds Bounds::fromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

}  // namespace cc

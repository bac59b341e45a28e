#pragma once
// Rays and axis-aligned boxes, shared by the renderer (screen rays, mesh bounds) and physics
// (queries, collider bounds), so one unit can use both.
#include "platform/core/Math.h"

namespace cc {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0, 0, 1};
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void encapsulate(const Vector3& p);
    bool contains(const Vector3& p) const;  // the faces count as inside
    bool intersects(const Bounds& o) const;
    static Bounds fromMinMax(const Vector3& lo, const Vector3& hi);
};

}  // namespace cc

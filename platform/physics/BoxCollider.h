#pragma once
// An axis-aligned box in its object's space: centre and full size.
#include "platform/physics/Collider.h"

namespace cc {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void setCenter(const Vector3& c);
    void setSize(const Vector3& s);  // negative or non-finite sizes are rejected

    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, Vector3& offset,
                                                 ColliderState& state) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace cc

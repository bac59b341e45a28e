#pragma once
// A sphere in its object's space; the largest scale axis scales the radius.
#include "platform/physics/Collider.h"

namespace cc {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(const Vector3& c);
    void setRadius(float r);  // negative or non-finite radii are rejected

    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, Vector3& offset,
                                                 ColliderState& state) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace cc

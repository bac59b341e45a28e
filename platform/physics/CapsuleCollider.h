#pragma once
// A capsule along one local axis (0 X, 1 Y, 2 Z); height is end to end, at least 2 x radius.
#include "platform/physics/Collider.h"

namespace cc {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setCenter(const Vector3& c);
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);

    std::unique_ptr<btCollisionShape> buildShape(const Vector3& scale, Vector3& offset,
                                                 ColliderState& state) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace cc

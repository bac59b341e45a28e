#pragma once
// Follows a target from behind: keeps `distance` behind it and `height` above it, turning and
// rising with damping, and looks at the target. It moves its own object (the camera's), after
// every frame's updates, whatever the target is (the car, or a splash the game aims it at).
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class FollowCamera : public Component {
public:
    Ref<Transform> target;
    float distance = 7.0f;
    float height = 2.8f;
    float heightDamping = 2.0f;    // 1/s
    float rotationDamping = 3.0f;  // 1/s
    float lookAtHeight = 0.8f;     // aims this far above the target's origin

    void setTarget(Transform* t) { target = t; }
    // Jumps straight to the resting place behind the target.
    void snap();

    void onLateUpdate() override;

private:
    void place(float yaw, float y);
};

}  // namespace cc

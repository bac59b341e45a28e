#pragma once
// Moving scenery in blocks: the object slides along `offset` and back once per `cycleTime`,
// from a random phase. Slow motion slows it; a boost does not speed it up.
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::spaceracer {

class SlideMotion : public Component {
public:
    Vector3 offset{0.0f, 1.0f, 0.0f};
    float cycleTime = 4.0f;
    // Keys (time, value), times rising from 0 to 1; blended linearly.
    std::vector<Vector2> motionCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};

    void onCreate() override;
    void onUpdate() override;
    float curve(float t) const;

private:
    Vector3 start_{0.0f};
    float phase_ = 0.0f;
};

}  // namespace cc::spaceracer

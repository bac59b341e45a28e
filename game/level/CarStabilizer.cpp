/*
 * Applies a righting torque on each physics step while the car is off the ground.
 */
#include "game/level/CarStabilizer.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"

namespace cc::game {

void CarStabilizer::onStart() {
    if (!carbody) carbody = getComponent<RaceCar>();
    if (!carcontrol) carcontrol = carbody;
}

void CarStabilizer::onFixedUpdate() {
    RaceCar* body = carbody.get();
    if (!body || (carcontrol && carcontrol->grounded)) return;
    const Vector3 w = body->angularVelocity;
    const float rate = glm::length(w);
    const Vector3 up = body->transform().up();
    // Both values are divisors below: a car that barely spins has no usable axis, so its present
    // up is taken.
    if (rate > 1e-6f && speed != 0.0f) {
        // With the defaults, 2 rad/s gives 114.6 * 0.3 / 2, about 17 degrees.
        float degrees = rate * 57.29578f * stability / speed;
        predictedUp = glm::angleAxis(glm::radians(degrees), w / rate) * up;
    } else {
        predictedUp = up;
    }
    body->addTorque(glm::cross(predictedUp, Vector3(0, 1, 0)) * speed * speed);
}

}  // namespace cc::game

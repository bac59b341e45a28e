#pragma once
// Lets a turning platform carry the car: while the car is inside a trigger tagged
// `stickcollidertag`, each physics step turns the car about the platform's centre (around the
// world's up axis) by its distance from the centre in degrees, at least 1 and at most 10; with a
// vehicle controller only while all four wheels are on the ground.
#include <string>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class CarController;
class Rigidbody;
}  // namespace cc

namespace cc::game {

class AttachRigidToPlattform : public Component {
public:
    std::string stickcollidertag = "Platform";
    Ref<CarController> control;
    Ref<Rigidbody> RB;
    Ref<Rigidbody> stickobject;
    float radius = 0.0f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onFixedUpdate() override;
};

}  // namespace cc::game

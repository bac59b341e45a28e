#pragma once
// One touch per car, however many colliders it has: a hazard tells each collider's enter and
// exit, and hears "first" only when the first collider of a body comes in and again only after
// all of that body's colliders have left.
#include <cstdint>
#include <map>

#include "platform/core/Ref.h"

namespace cc {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace cc

namespace cc::game {

// The object at the top of the collider's hierarchy, which carries the car's tag.
SceneObject& rootOf(const Collider& c);
// The collider's body, or its root's.
Rigidbody* bodyOf(const Collider& c);

class CarContacts {
public:
    // True when this collider starts a new touch of its body.
    bool enter(const Collider& c);
    void exit(const Collider& c);

private:
    std::map<int64_t, int> inside_;  // colliders inside, by body instance id (never reused)
};

}  // namespace cc::game

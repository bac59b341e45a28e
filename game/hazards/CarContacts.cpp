/*
 * Counts how many colliders of each body are inside, so a caller can act once per touch; each
 * enter needs its matching exit, or the body never counts as gone.
 */
#include "game/hazards/CarContacts.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cc::game {

SceneObject& rootOf(const Collider& c) {
    Transform* t = &c.sceneObject().transform();
    while (t->parent()) t = t->parent();
    return t->sceneObject();
}

Rigidbody* bodyOf(const Collider& c) {
    if (Rigidbody* b = c.attachedRigidbody()) return b;
    return rootOf(c).getComponent<Rigidbody>();
}

bool CarContacts::enter(const Collider& c) {
    const Rigidbody* body = bodyOf(c);
    if (!body) return true;
    // A missing entry starts at 0: the first collider makes it 1 (true), the second 2 (false).
    return ++inside_[body->instanceId()] == 1;
}

void CarContacts::exit(const Collider& c) {
    const Rigidbody* body = bodyOf(c);
    if (!body) return;
    auto it = inside_.find(body->instanceId());
    if (it == inside_.end()) return;
    if (--it->second <= 0) inside_.erase(it);
}

}  // namespace cc::game

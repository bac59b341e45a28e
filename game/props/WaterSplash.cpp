/*
 * Answers a collision with a splash copy and hands that copy to the follow camera; without a
 * template or a contact point nothing happens.
 */
#include "game/props/WaterSplash.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicle/FollowCamera.h"

namespace cc::game {

void WaterSplash::onCollisionEnter(const Collision& c) {
    if (!splash || c.contacts.empty()) return;
    const ContactPoint& at = c.contacts.front();
    SceneObject* copy = instantiate(*splash, at.point, Quat::FromToRotation(Vector3(0, 1, 0), at.normal));
    // Shows the copy even if it comes out inactive.
    if (copy) copy->setActive(true);
    if (FollowCamera* follow = FollowScript.get(); follow && copy) follow->setTarget(&copy->transform());
}

}  // namespace cc::game

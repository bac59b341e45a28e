/*
 * Applies a separate lift for each hover point in every physics step, along the body's own up
 * axis, so a tilted car is pushed along its tilt.
 */
#include "game/hover/HoverCarControl.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cc::game {

void HoverCarControl::onCreate() {
    if (!m_body) m_body = getComponent<Rigidbody>();
}

void HoverCarControl::onFixedUpdate() {
    Rigidbody* body = m_body.get();
    if (!body || transform().position().y >= minimumposition || m_StabilizedHoverHeight <= 0.0f) return;
    for (const Ref<SceneObject>& point : hoverPoints) {
        if (!point) continue;
        RaycastHit hit;
        if (!Physics::raycast(point->transform().position(), Vector3(0, -1, 0), hit, m_StabilizedHoverHeight, m_layerMask,
                              QueryTriggerInteraction::Ignore))
            continue;
        // Runs from 0 at the full hover height to 1 at the ground: 0.5 above it with height 2
        // gives 0.75. The early return on a height of zero or less protects this division.
        const float lift = (m_StabilizedHoverHeight - hit.distance) / m_StabilizedHoverHeight;
        body->addRelativeForce(Vector3(0, 1, 0) * lift * m_hoverForce * Time::deltaTime() * multiplier);
    }
}

}  // namespace cc::game

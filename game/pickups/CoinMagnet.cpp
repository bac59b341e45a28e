#include "game/pickups/CoinMagnet.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cc::game {

void CoinMagnet::EnableAttraction() {
    Attraction = true;
    currentactivetime = ActiveTime;
}

void CoinMagnet::forget(const SceneObject& coin) {
    std::erase_if(AttractetCoins, [&](const Ref<SceneObject>& c) { return !c || c.get() == &coin; });
}

void CoinMagnet::onUpdate() {
    const float dt = Time::deltaTime();
    const Transform& center = carcenter ? carcenter->transform() : transform();
    if (Attraction) {
        if (currentactivetime > 0.0f) {
            currentactivetime -= dt;
            RaycastHit hit;
            // Only a coin as the first thing the sphere meets matters.
            const auto isCoin = [this](const Collider& c) { return c.sceneObject().compareTag(cointag); };
            if (PhysicsWorld::current().sphereCastFirstIs(center.position(), attractionradius, transform().forward(),
                                                          isCoin, hit) &&
                hit.collider) {
                SceneObject& o = hit.collider->sceneObject();
                const bool listed = std::any_of(AttractetCoins.begin(), AttractetCoins.end(),
                                                [&](const Ref<SceneObject>& c) { return c.get() == &o; });
                if (o.compareTag(cointag) && !listed) AttractetCoins.emplace_back(&o);
            }
        } else {
            Attraction = false;
        }
    }
    // Coins that were destroyed meanwhile drop out; the rest keep flying until collected.
    std::erase_if(AttractetCoins, [](const Ref<SceneObject>& c) { return !c; });
    const Vector3 goal = center.position();
    // A car at rest sleeps in the physics and would never meet the coins arriving at it.
    if (!AttractetCoins.empty())
        if (auto* body = getComponent<Rigidbody>(); body && body->isSleeping()) body->wakeUp();
    for (auto& coin : AttractetCoins)
        coin->transform().setPosition(Vec::lerp(coin->transform().position(), goal, dt * LerpSpeed));
}

}  // namespace cc::game

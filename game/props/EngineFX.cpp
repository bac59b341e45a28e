/*
 * Sets the length of exhaust flames by writing only the z scale of each. The start step gathers
 * the flames from the whole subtree and finds the car; without a car the update does nothing.
 * Outside the flicker, a flame's present length feeds into its next one.
 */
#include "game/props/EngineFX.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"

namespace cc::game {

namespace {
void collectFlames(Transform& t, std::vector<Ref<SceneObject>>& out) {
    for (Transform* c : t.children()) {
        if (c->sceneObject().name().find("EngineEffect") != std::string::npos) out.emplace_back(&c->sceneObject());
        collectFlames(*c, out);
    }
}
void setZ(SceneObject& o, float z) {
    Vector3 s = o.transform().localScale();
    s.z = z;
    o.transform().setLocalScale(s);
}
}  // namespace

void EngineFX::onStart() {
    Engines.clear();
    collectFlames(transform(), Engines);
    for (auto& f : Engines)
        if (f) setZ(*f, StartScale);
    random = Random::looks().range(0, 1000000);
    if (!car) car = transform().root().sceneObject().getComponent<CarController>();
}

void EngineFX::onUpdate() {
    const CarController* c = car.get();
    if (!c) return;
    const float speed = c->speed;
    for (auto& f : Engines) {
        if (!f) continue;
        const float z = f->transform().localScale().z;
        float next;
        if (speed >= 25.0f && !c->canControl) {
            // Noise slides the length between 0.5 and MaxScale * speed: at speed 40 that end is
            // 2.0, and from 50 on the clamp holds it at 2.5.
            const float n = Mathf::PerlinNoise(static_cast<float>(random), Time::time());
            next = Mathf::Clamp(Mathf::Lerp(0.5f, MaxScale * speed, n), 0.5f, 2.5f);
        } else if (std::fabs(speed) < 1e-3f) {
            next = StartScale;  // z / speed grows without bound as the car stops: the upper bound
        } else {
            // MaxScale is the lower bound here. With Divider 10, speed 20 halves the length each
            // frame down to 0.05; below speed 10 it grows back to StartScale.
            next = Mathf::Clamp(z / speed * Divider, MaxScale, StartScale);
        }
        setZ(*f, next);
    }
}

}  // namespace cc::game

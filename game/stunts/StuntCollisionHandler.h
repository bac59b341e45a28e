#pragma once
// On the player car: points for hitting beach balls and silver wheels, boost volumes, water
// volumes (splash and respawn), catapult volumes and snowmen.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class Collider;
struct Collision;
}  // namespace cc

namespace cc::game {

class DaveDevudiLevelControl;

class StuntCollisionHandler : public Component {
public:
    Ref<DaveDevudiLevelControl> GameControl;
    Ref<SceneObject> CollectEffect;
    Ref<SceneObject> LerpTarget;
    Ref<SceneObject> WaterSplash;
    Ref<SceneObject> SnowDestuctEffect;
    // A car used outside a level: only boost volumes count, race or not.
    bool DebugApp = false;
    float respawnDelay = 0.1f;
    // Points given for hits in the attempt (the results line reads it).
    int pointsGiven = 0;

    void onStart() override;
    void onCollisionEnter(const Collision& c) override;
    void onTriggerEnter(Collider& other) override;
    // The rules for a volume the car entered (what onTriggerEnter runs).
    void enterVolume(SceneObject& volume);

private:
    bool raceRunning() const;
    void boost(int amount);
    void used(SceneObject& volume);
    Routine respawnAfterSplash();
};

}  // namespace cc::game

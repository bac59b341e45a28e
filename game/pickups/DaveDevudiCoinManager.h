#pragma once
// On the player car: collects what the car drives through (coins, clocks, checkpoints, pads,
// helmets, magnets), handles water dives and catapult volumes, and shows a flying text for each
// pickup. Writes into the level controller on "Manager".
#include <string>

#include "game/level/LevelAudio.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class Collider;
class Rigidbody;
}  // namespace cc

namespace cc::game {

class CoinMagnet;
class DaveDevudiLevelControl;
class FollowTarget;
class RaceCar;
class WayPointManager;

class DaveDevudiCoinManager : public Component {
public:
    DaveDevudiCoinManager();

    Ref<DaveDevudiLevelControl> GameManager;
    Ref<SceneObject> CoinPickUpEffect;
    Ref<SceneObject> CarCanvas;
    Ref<SceneObject> WaterSplash;
    Ref<SceneObject> FollowScript;
    Ref<RaceCar> CarControl;
    Ref<Rigidbody> CarRigid;
    float NormalMaxSpeed = 80.0f;
    int BoostMaxSpeed = 450;

    LevelClip CoinCollectSound, ClockCollectSound, BoostCollectSound, HelmetCollectSound;
    Ref<LevelAudio> CollectAudio;

    // The car's boost handler: the component that answers "DoBoost".
    Ref<Component> boosthandler;
    Ref<CoinMagnet> magnethandler;

    Ref<SceneObject> SpecialTarget, CoinTarget, PointTarget, TimeTarget;

    Ref<WayPointManager> checkpointmanager;
    Ref<FollowTarget> arrowhandler;
    Ref<SceneObject> Arrow;
    Vector3 ArrowNormalPosition{0.0f, -0.25f, -1.8f};
    Vector3 ArrowFpsPosition{0.0f, -0.25f, 3.3f};

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    // The contact rules for a volume the car entered (what onTriggerEnter runs).
    void pickUp(SceneObject& other, Collider* volume);

    void SwitchArrowNormal();
    void SwitchArrowFps();
    void SpawnText(const std::string& text, SceneObject* target);
    void SetCoinBonus(int amount);
    // The level controller hands its four display anchors over when the race starts.
    void SetTargets(const Value& levelObject);

private:
    void CollectCoin(SceneObject& coin);
    void CollectTime(SceneObject& clock);
    void PassCheckpoint(SceneObject& checkpoint, Collider* volume);
    void CollectHelmet(SceneObject& helmet);
    void CollectMagnet(SceneObject& magnet);
    void WaterDive();
    void boost(int amount);
    void play(const LevelClip& clip);
    void effect();
};

}  // namespace cc::game

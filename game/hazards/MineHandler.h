#pragma once
// A mine on the track: a car that drives into its trigger is thrown by an explosion force from
// the mine, an explosion effect appears and its sound plays. It stays armed, so the same car is
// thrown again on its next touch, but only once per touch however many colliders the car has.
#include <memory>
#include <string>

#include "game/hazards/CarContacts.h"
#include "platform/engine/Component.h"

namespace cc {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace cc

namespace cc::game {

class MineHandler : public Component {
public:
    float Radius = 2;
    std::string PlayerTag = "Player";
    float ExplosionStrength = 0;        // speed of the throw at the mine, m/s (falls off to 0 at Radius)
    float upwardsModifier = 1.0f;       // the blast centre sits this far below the mine: the car goes up
    Ref<SceneObject> explosion;         // effect template made at the mine on each throw
    Ref<AudioSource> ExplosionAudio;
    std::shared_ptr<AudioClip> ExplosionSound;
    Ref<Rigidbody> AffectedRigid;       // the body last thrown, for 3 s

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Routine forgetAfter(float seconds);
    CarContacts contacts_;
};

}  // namespace cc::game

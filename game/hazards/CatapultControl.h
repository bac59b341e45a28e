#pragma once
// A catapult on the track. DoPump() (the coin manager calls it when the car enters the
// catapult's volume) starts its animator's "up" state through the bool "Do" and launches the
// cars standing on it with a push of launchSpeed along its up and forward axes; once the
// animator is in "Base Layer.up", "Do" is cleared so the arm comes down and it can fire again.
// One launch per car and touch, however many colliders it has: a car it has just launched is
// not launched again for relaunchWait seconds (its other colliders reach the volume later).
#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Component.h"

namespace cc {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace cc

namespace cc::game {

class CatapultControl : public Component {
public:
    Ref<Animator> animator;
    bool activated = false;
    int upStateHash = 0;
    Ref<SceneObject> launchPoint;   // where the cars are launched from (default: this object)
    float launchRadius = 3.0f;      // metres around it
    float launchSpeed = 12.0f;      // m/s added upwards
    float forwardSpeed = 4.0f;      // m/s added along the launch point's forward axis
    float relaunchWait = 1.5f;      // seconds
    Ref<AudioSource> LaunchAudio;   // plays LaunchSound on each launch
    std::shared_ptr<AudioClip> LaunchSound;

    CatapultControl();
    void onStart() override;
    void onFixedUpdate() override;
    void DoPump();

private:
    void launch();
    std::map<int64_t, float> launchedAt_;  // body instance id -> game time of its launch
};

}  // namespace cc::game

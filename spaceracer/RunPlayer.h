#pragma once
// What the run needs from whatever the player steers: the craft of the space-racer scenes and
// the hover car of the hover race both are a RunPlayer, so the run manager treats them alike
// (lives, speed, steering, reset) and both crash and collect power-ups the same way.
//
// The player never moves: the run moves the world by Speed() towards it and sideways by
// Steer(). Every frame the player blends its steering towards the input, rolls its model, and
// sweeps a sphere ahead of itself: a power-up ring on `powerupLayer` is collected; anything
// else, unless invincible, is a crash. A crash with lives left asks the run for the continue
// (the player goes inactive and stays invincible until its next Reset), without lives it ends
// the run. The sweep ignores trigger volumes and the player's own colliders, and one obstacle
// causes at most one crash: after a continue the player flies on through what it hit.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

namespace cc {
class Collider;
}

namespace cc::spaceracer {

enum class MobileInputMode { Touch = 0, Accelerometer = 1 };

class RunPlayer : public Component {
public:
    // Motion (units per second, degrees).
    float speed = 80.0f;
    float startingSpeed = 80.0f;  // taken from `speed` at creation; restored by Reset
    float speedMultiplier = 1.0f;  // set by power-ups
    float steerSpeed = 8.0f;
    float tiltAngle = 30.0f;
    float tiltSpeed = 10.0f;
    bool rotateroot = false;  // roll the player's own object (else the model is rolled)

    // Input.
    MobileInputMode inputMode = MobileInputMode::Accelerometer;
    float accelerometerSensitivity = 4.0f;
    bool aisteer = false;  // steer from aisteering (the bot) instead of the input
    float aisteering = 0.0f;

    // Collision.
    float collisionRadius = 0.5f;
    uint32_t HitLayer = LayerMask::Everything;
    int powerupLayer = 8;  // "VMObject1", set at creation
    Ref<SceneObject> collisionParticles;  // crash puff template
    bool changepoofparticle = false;
    int currtenttype = 0;  // puff texture index
    bool isInvincible = false;
    bool crashed = false;
    int continueamount = 1;

    // Looks.
    Ref<SceneObject> defaultShipTemplate;
    bool dontsetdefault = false;
    Ref<SceneObject> shipModel;
    Ref<SceneObject> PickupFX;  // pick-up effect template
    bool makespinanimation = false;  // the model spins once on a pick-up

    // Current state.
    float steer = 0.0f;
    float tilt = 0.0f;
    float currentsteervalue = 0.0f;

    // The pick-up effect's tint (class-level colour; cyan unless changed).
    static Color colorFx();
    static void setColorFx(const Color& c);

    float Steer() const { return steer; }
    float Speed() const { return crashed ? 0.0f : speed * speedMultiplier; }
    float SpeedMultiplier() const { return speedMultiplier; }
    void setSpeedMultiplier(float m) { speedMultiplier = m; }

    void Reset();
    void SetShipModel(const SceneObject* modelTemplate);
    void MakePickupSpin();
    virtual float GetSteerInput();

    // Crashes so far in this scene (each obstacle counts once).
    int crashCount() const { return crashCount_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The input rules every player shares: stored "input" = "keyboard" (or none on a desktop)
    // steers with the horizontal axis; otherwise the accelerometer or the screen halves.
    float steerFromDeviceInput() const;
    // -1 for a first touch on the left half of the screen, +1 on the right, 0 without one.
    static float touchSteer();
    // One frame: steering, roll, the sweep ahead.
    void UpdateMe();

private:
    void resetMotion();
    void sweepAhead();
    void crash(Collider& obstacle);
    Routine endInvincibility();
    RoutineHandle invincibility_;
    Ref<Collider> lastCrash_;  // the obstacle of the latest crash: never a crash again
    int crashCount_ = 0;
};

}  // namespace cc::spaceracer

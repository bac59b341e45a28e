/*
 * Each frame, while the component is enabled, the input is blended into steer and tilt, the roll
 * is written to a transform, and a sphere swept ahead decides between a pick-up and a crash. A
 * crash stops the motion, deactivates the object and hands over to the run manager, which must
 * call Reset before the player can fly on. Reset restores the speed and starts the timed routine
 * that ends the invincibility, so the object has to be active by then.
 */
#include "spaceracer/RunPlayer.h"

#include <algorithm>

#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/kits/Tween.h"
#include "platform/kits/UpdateManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/ObjectHelpers.h"
#include "spaceracer/PoofTextureSwitch.h"
#include "spaceracer/PowerupCollectable.h"
#include "spaceracer/SoundManager.h"

namespace cc::spaceracer {

namespace {
struct FxColour {
    Color value = Color(0.0f, 1.0f, 1.0f, 1.0f);
};
// Seconds after a reset in which obstacles are ignored; at the default speed of 80 the world moves
// 40 units in that time.
constexpr float kInvincibleAfterReset = 0.5f;
}  // namespace

Color RunPlayer::colorFx() { return Slots::current().get<FxColour>().value; }
void RunPlayer::setColorFx(const Color& c) { Slots::current().get<FxColour>().value = c; }

void RunPlayer::onCreate() {
    powerupLayer = LayerMask::nameToLayer("VMObject1");
    // A negative index means the layer name is not known, so the built-in constant stands in.
    if (powerupLayer < 0) powerupLayer = LayerMask::VMObject1;
    // Must come before resetMotion, which copies startingSpeed back into speed; otherwise a speed
    // set in the scene would be lost to the default.
    startingSpeed = speed;
    if (!dontsetdefault) SetShipModel(defaultShipTemplate.get());
    // The sweep must never meet the player itself: its colliders live on the player layer,
    // which the sweep leaves out.
    setLayerRecursive(sceneObject(), LayerMask::Player);
    resetMotion();
}

void RunPlayer::onEnable() { UpdateManager::add(*this, [this] { UpdateMe(); }); }
void RunPlayer::onDisable() { UpdateManager::remove(*this); }
void RunPlayer::onDestroy() { UpdateManager::remove(*this); }

// Leaves lastCrash_, crashCount_ and continueamount alone, so the obstacle just hit stays harmless
// after a continue.
void RunPlayer::resetMotion() {
    steer = tilt = 0.0f;
    crashed = false;
    speedMultiplier = 1.0f;
    speed = startingSpeed;
    isInvincible = true;
    // An older routine would cut the new grace period short: after resets at 0 s and 0.4 s it
    // would end at 0.5 s instead of 0.9 s.
    if (invincibility_.running()) stopRoutine(invincibility_);
    // On an inactive object no routine starts, and the player stays invincible until a Reset made
    // while it is active.
    if (sceneObject().activeInHierarchy()) invincibility_ = startRoutine(endInvincibility());
}

Routine RunPlayer::endInvincibility() {
    co_await Seconds{kInvincibleAfterReset};
    isInvincible = false;
}

void RunPlayer::Reset() { resetMotion(); }

// The old model goes first, so a null template leaves the player without a model.
void RunPlayer::SetShipModel(const SceneObject* modelTemplate) {
    if (shipModel) destroyImmediate(shipModel.get());
    shipModel = nullptr;
    if (!modelTemplate) return;
    SceneObject* model = instantiate(*modelTemplate, transform().position(), transform().rotation(), &sceneObject());
    if (!model) return;
    // The model brings its own layers; moving it to the player layer keeps its colliders out of
    // the sweep.
    setLayerRecursive(*model, LayerMask::Player);
    shipModel = model;
}

void RunPlayer::MakePickupSpin() {
    if (PickupFX) {
        SceneObject* fx = instantiate(*PickupFX, transform().position(), transform().rotation(), &sceneObject());
        if (fx) {
            auto tint = [](SceneObject& o) {
                if (auto* r = o.getComponent<MeshRenderer>())
                    if (auto m = r->material()) m->setColor("_TintColor", colorFx());
            };
            tint(*fx);
            if (fx->transform().childCount() > 0) tint(fx->transform().getChild(0)->sceneObject());
            destroy(fx, 1.0f);
        }
    }
    if (makespinanimation && shipModel) {
        // A whole turn about the forward axis, eased out.
        Ref<SceneObject> model = shipModel;
        // The model is held by a Ref and tested at each step, because SetShipModel may destroy it
        // in mid-spin.
        Tween::fromTo(0.0f, 360.0f, 0.6f, [model](float a) {
            if (model) model->transform().setLocalEulerAngles(Vector3(0.0f, 0.0f, a));
        }).owner(*shipModel);
    }
}

float RunPlayer::steerFromDeviceInput() const {
    const std::string stored = Prefs::getString("input");
    // A stored value other than "keyboard" selects the device modes below, even on a desktop.
    if (stored == "keyboard" || (stored.empty() && !App::isMobilePlatform())) return Input::getAxis("Horizontal");
    if (inputMode == MobileInputMode::Accelerometer) return accelerometerSensitivity * Input::acceleration().x;
    return touchSteer();
}

float RunPlayer::touchSteer() {
    if (Input::touchCount() == 0) return 0.0f;
    // The exact middle counts as right: on a width of 1000, x = 499 gives -1 and x = 500 gives +1.
    return Input::getTouch(0).position.x < Screen::width() * 0.5f ? -1.0f : 1.0f;
}

float RunPlayer::GetSteerInput() { return steerFromDeviceInput(); }

void RunPlayer::UpdateMe() {
    const float dt = Time::deltaTime();
    const float input = aisteer ? aisteering : GetSteerInput();
    // The share of the remaining gap closed this frame: 0.2 for a tiltSpeed of 10 and 0.02 s.
    // Without the clamp a frame of 0.15 s would give 1.5 and overshoot the target.
    const float blend = std::clamp(tiltSpeed * dt, 0.0f, 1.0f);
    // Steering follows only half of a change in speed: full input with steerSpeed 8 aims at 8 for
    // a multiplier of 1, at 12 for 2 and at 6 for 0.5.
    steer += (input * steerSpeed * (speedMultiplier + 1.0f) / 2.0f - steer) * blend;
    currentsteervalue = input;
    tilt += (-input * tiltAngle - tilt) * blend;
    if (rotateroot) {
        Vector3 e = transform().localEulerAngles();
        transform().setLocalEulerAngles(Vector3(e.x, e.y, tilt));
    } else if (shipModel) {
        shipModel->transform().setLocalEulerAngles(Vector3(0.0f, 0.0f, tilt));
    }
    sweepAhead();
}

void RunPlayer::sweepAhead() {
    if (Time::deltaTime() <= 0.0f) return;  // paused: nothing comes nearer
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    // Starting one radius behind lets the sweep cover the space the player already fills.
    Vector3 origin = transform().position() - forward * collisionRadius;
    // A quarter more than this frame's travel, plus the sphere's width: speed 80, 0.02 s and
    // radius 0.5 give 2 + 1 = 3 units.
    float reach = Speed() * 1.25f * Time::deltaTime() + 2.0f * collisionRadius;
    const uint32_t mask = LayerMask::without(HitLayer, LayerMask::Player);
    RaycastHit hit;
    // A collider of the player itself (one added after it woke up, say) is swept past.
    for (int tries = 0;; ++tries) {
        if (!Physics::sphereCast(origin, collisionRadius, forward, hit, reach, mask, QueryTriggerInteraction::Ignore) ||
            !hit.collider)
            return;
        if (!hit.collider->transform().isChildOf(transform()) && &hit.collider->sceneObject() != &sceneObject()) break;
        // Three own colliders are skipped at most; a fourth ends the sweep for this frame.
        if (tries == 3) return;
        // Restarts just beyond the contact and shortens the reach by the same amount, so the far
        // end stays put: a hit at 0.4 turns a reach of 3 into 2.55.
        const float skip = hit.distance + 0.05f;
        origin += forward * skip;
        reach -= skip;
        if (reach <= 0.0f) return;
    }
    SceneObject& other = hit.collider->sceneObject();
    if (other.layer() == powerupLayer) {
        if (auto* ring = other.getComponentInParent<PowerupCollectable>()) ring->OnCollected();
        return;  // a ring is never an obstacle, invincible or not
    }
    if (isInvincible || crashed) return;
    if (lastCrash_.get() == hit.collider) return;
    crash(*hit.collider);
}

void RunPlayer::crash(Collider& obstacle) {
    lastCrash_ = &obstacle;
    ++crashCount_;
    if (collisionParticles) {
        SceneObject* puff = instantiate(*collisionParticles, transform().position(), Quat::identity());
        if (puff) {
            if (changepoofparticle)
                if (auto* sw = puff->getComponent<PoofTextureSwitch>()) sw->SetTexture(currtenttype);
            destroy(puff, 2.0f);
        }
    }
    SoundManager::PlaySfx("Explosion");
    // The lives are only read here; this method does not use one up.
    if (continueamount <= 0) {
        // Makes Speed() return 0 whatever the speed fields hold.
        crashed = true;
        steer = 0.0f;
        sceneObject().setActive(false);
        GameSpaceRacerManager::OnGameOver();
        return;
    }
    steer = tilt = 0.0f;
    // Stops the world without the crashed flag; resetMotion brings the speed back from
    // startingSpeed.
    speed = 0.0f;
    speedMultiplier = 1.0f;
    crashed = false;
    sceneObject().setActive(false);
    GameSpaceRacerManager::OnContinue();
    isInvincible = true;  // until the next Reset's routine ends
}

}  // namespace cc::spaceracer

/*
 * Lends a car a higher top speed and boost input for a time, then hands back the values read at
 * start. Outside a boost those values are written every update, so changes made to them elsewhere
 * do not last.
 */
#include "game/stunts/StuntBoostContol.h"

#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"

namespace cc::game {

namespace {
constexpr float kBoostTopSpeed = 300.0f;
constexpr float kEffectSpeed = 15.0f;
}  // namespace

StuntBoostContol::StuntBoostContol() { on("DoBoost", &StuntBoostContol::DoBoost); }

void StuntBoostContol::onCreate() {
    // Both limits must be exceeded: by default 2 processors fail whatever the memory.
    devicecanhandleeffect = Device::processorCount() > processorlimit && Device::systemMemorySize() > memorylimit;
}

void StuntBoostContol::onStart() {
    boostamount = 1;
    if (!carcontrol) carcontrol = getComponent<CarController>();
    if (carcontrol) {
        // Has to be read before the first boost, which writes 300 into maxSpeed; read later, that
        // would become the normal speed.
        normalspeed = carcontrol->maxSpeed;
        maxRPM = carcontrol->maxEngineRPM;
        maxEngineTorque = carcontrol->engineTorque;
    }
}

void StuntBoostContol::DoBoost(int amount) {
    boostamount = amount;
    BoostActive = true;
    // A second call during a boost restarts the time rather than adding to it.
    activetime = BoostActiveTime;
}

void StuntBoostContol::onUpdate() {
    if (useBoostSys) return;  // cars with a boost bar boost from the bar only
    const float speed = carcontrol ? carcontrol->speed : 0.0f;
    if (BoostActive && activetime > 0.0f) {
        activetime -= Time::deltaTime();
        if (carcontrol) {
            carcontrol->boostInput = static_cast<float>(boostamount);
            carcontrol->maxSpeed = kBoostTopSpeed;
        }
        if (devicecanhandleeffect && BoostEffect) BoostEffect->setActive(speed > kEffectSpeed);
        return;
    }
    // The update that ends a boost leaves the effect as it is; from the next one it follows the
    // speed.
    const bool wasActive = BoostActive;
    if (carcontrol) {
        carcontrol->boostInput = 1.0f;
        carcontrol->maxSpeed = normalspeed;
        carcontrol->maxEngineRPM = maxRPM;
        carcontrol->engineTorque = maxEngineTorque;
    }
    boostamount = 1;
    activetime = 0.0f;
    BoostActive = false;
    if (!wasActive && BoostEffect) BoostEffect->setActive(speed > kEffectSpeed);
}

}  // namespace cc::game

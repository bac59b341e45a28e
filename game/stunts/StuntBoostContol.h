#pragma once
// The timed boost of pads and boost volumes: for a while the car's top speed is lifted and its
// engine pushes harder; afterwards the car's own values come back.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class CarController;
}

namespace cc::game {

class StuntBoostContol : public Component {
public:
    StuntBoostContol();

    float BoostActiveTime = 3.0f;
    bool BoostActive = false;
    float activetime = 0.0f;
    int boostamount = 1;
    Ref<CarController> carcontrol;
    Ref<SceneObject> BoostEffect;
    bool useBoostSys = false;
    int processorlimit = 2;
    int memorylimit = 512;
    bool devicecanhandleeffect = false;
    float normalspeed = 0.0f;
    float maxRPM = 0.0f;
    float maxEngineTorque = 0.0f;

    // The car's values must be in place first (the catalogue sets them at its start).
    int executionOrder() const override { return -10; }
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void DoBoost(int amount);
};

}  // namespace cc::game

#pragma once
// The effects a power-up ring carries. A ring's effect is applied when the ring is collected and
// runs until it ends by itself or the power-up manager cancels it (another ring, game over).
// Effects that change the player's speed do it with tweens and put the multiplier back to 1
// when cancelled.
#include <string>

#include "platform/engine/Component.h"
#include "platform/kits/Tween.h"

namespace cc::spaceracer {

class SpacerRacerPowerup : public Component {
public:
    std::string collectedSfx;  // effect played when collected
    std::string infoText;      // start of the message shown

    virtual void ApplyPowerup() {}
    virtual void Cancel() {}
};

class BonusCredits : public SpacerRacerPowerup {
public:
    int bonusAmount = 500;
    int ID = 0;
    void ApplyPowerup() override;
};

class LifeCollect : public SpacerRacerPowerup {
public:
    int creditBonus = 500;
    int lifesplus = 1;
    int ID = 0;
    Tween tween;
    void ApplyPowerup() override;
    void Cancel() override;
};

// Changes the player's speed multiplier to `factor` over `fadeIn`, holds it for `hold`, and
// goes back to 1 over `fadeOut`; completes when back at 1.
class SpeedChangePowerup : public SpacerRacerPowerup {
public:
    int creditBonus = 500;
    int ID = 0;
    Tween tween;  // the way to the factor
    Tween back;   // the way back to 1, chained after it
    void Cancel() override;

protected:
    void change(float factor, float hold, float fadeIn, float fadeOut);
};

class SlowMotion : public SpeedChangePowerup {
public:
    float speedFactor = 0.4f;
    float duration = 2.0f;
    float fadeTime = 0.4f;
    SlowMotion() { creditBonus = 200; }
    void ApplyPowerup() override;
};

class SpeedBoost : public SpeedChangePowerup {
public:
    float boostAmount = 1.3f;
    float boostTime = 2.0f;
    float fadeInTime = 0.5f;
    float fadeOutTime = 1.0f;
    void ApplyPowerup() override;
};

}  // namespace cc::spaceracer

#pragma once
// The button boost of cars with a boost bar: while the bar drains, grounded wheels push the car
// forward and the flames burn.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class Rigidbody;
class WheelCollider;
}  // namespace cc

namespace cc::game {

class LevelAudio;
class LevelImage;
class LevelText;

enum class TypeOfBoost { Normal = 0, Speed = 1 };

class CarBoostSys : public Component {
public:
    CarBoostSys();

    float boostPower = 50.0f;
    TypeOfBoost BoostType = TypeOfBoost::Normal;
    std::vector<Ref<SceneObject>> flames;
    Color flameColor{1.0f, 0.55f, 0.1f, 1.0f};
    Ref<SceneObject> boostBar;
    Ref<LevelImage> bar;
    Ref<SceneObject> speed;
    Ref<LevelText> sd;
    bool boosting = false;
    float consumptionRate = 0.5f;
    Ref<LevelAudio> audioObj;
    std::vector<Ref<WheelCollider>> wcs;
    Ref<SceneObject> barHolder;

    void onStart() override;
    void onUpdate() override;
    // The boost button.
    void BoostActive();

private:
    void boostStep(float dt);
    void showFlames(bool on);
    Ref<Rigidbody> body_;
};

}  // namespace cc::game

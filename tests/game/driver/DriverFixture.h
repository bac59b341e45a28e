#pragma once
// The small race of the pickup tests with the generated baby seated in its car (a seat, a model
// with a steering wheel, a crash probe), a stunt manager for the angry voice, and the speed
// reading held by the test.
#include "RaceFixture.h"
#include "content/BabyDriver.h"
#include "game/driver/DriverAnimation.h"
#include "game/stunts/RaziVoduStuntManager.h"

namespace cc::game::testing {

// Holds the car's speed reading after the physics has set it, before the driver reads it.
class SpeedHold : public Component {
public:
    Ref<RaceCar> car;
    float kmh = 0.0f;
    int executionOrder() const override { return -10; }
    void onUpdate() override {
        if (car) car->speed = kmh;
    }
};

struct DriverFixture {
    DriverFixture();
    RaceFixture race;
    content::BabyDriver baby;
    SceneObject* seat = nullptr;
    SpeedHold* speed = nullptr;
    LevelAudio* speaker = nullptr;
    RaziVoduStuntManager* stunts = nullptr;

    // A solid wall whose face is `gap` metres ahead of the crash probe.
    SceneObject* wallAhead(float gap, const Vector3& normalTilt = Vector3(0.0f));
    bool inSeat() const;
    // Starts the race and lets it run a moment.
    void race_();
};

}  // namespace cc::game::testing

/*
 * Builds a race whose car carries a seat, a steering wheel and the baby driver, and gives tests a
 * wall to hit and a check of the seat. The car's equipment is attached through a callback handed
 * to the race, so the voice objects and the callback are set up before race.build() is called
 * last.
 */
#include "DriverFixture.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace cc::game::testing {

DriverFixture::DriverFixture() {
    // The callback fills seat, baby and speed, so they are usable only once it has run. It
    // captures this, so the fixture must stay at its address while the race can call it.
    race.equipCar = [this](SceneObject& car) {
        SceneObject* model = SceneObject::create("buggy", &car);
        SceneObject::create("SteeringWheel", model)->transform().setLocalPosition({0, 0.95f, 0.3f});
        seat = SceneObject::create("DriverSeat", &car);
        seat->transform().setLocalPosition({0, 0.55f, -0.2f});
        baby = content::installBabyDriver(car, *seat, car.getComponent<RaceCar>(), false);
        speed = car.addComponent<SpeedHold>();
        speed->car = car.getComponent<RaceCar>();
    };
    speaker = SceneObject::create("StuntSpeaker")->addComponent<LevelAudio>();
    stunts = SceneObject::create("StuntManager")->addComponent<RaziVoduStuntManager>();
    stunts->SpeakerVoice = speaker;
    stunts->AngryClip = {"angry", 0.5f};
    race.build();
}

SceneObject* DriverFixture::wallAhead(float gap, const Vector3& tilt) {
    const Transform& probe = baby.driver->eventPoint->transform();
    SceneObject* wall = SceneObject::create("Wall");
    // The box is 0.5 deep, so its centre lies 0.25 behind the near face: a gap of 0.5 puts the
    // centre at 0.75 and the face at 0.5 from the probe. Tilt turns the box about its centre, so
    // the gap is exact only without it.
    wall->transform().setPosition(probe.position() + probe.forward() * (gap + 0.25f));
    wall->transform().setRotation(Quat::Euler(tilt));
    wall->addComponent<BoxCollider>()->setSize({6, 3, 0.5f});
    return wall;
}

bool DriverFixture::inSeat() const {
    // Being near the seat is not enough: the figure must hang under the holder itself and sit at
    // its origin, within a small rounding allowance.
    return baby.figure->transform().parent() == &baby.holder->transform() &&
           glm::length(baby.figure->transform().localPosition()) < 1e-5f;
}

}  // namespace cc::game::testing

// Pads, boost volumes, the timed boost on the real car and the boost bar.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "game/level/LevelAudio.h"
#include "game/level/LevelImage.h"
#include "game/stunts/CarBoostSys.h"
#include "game/stunts/StuntBoostContol.h"
#include "game/stunts/StuntCollisionHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::RaceFixture;

namespace {

// A race on the real car with the boost component and the collision handler attached. The raw
// pointers refer to objects in the fixture's scene and are valid only while the fixture lives.
struct BoostRace {
    explicit BoostRace(bool useBoostSys = false) {
        RaceFixture::Options o;
        o.realCar = true;
        f = std::make_unique<RaceFixture>(o);
        // Must be assigned before build(), which hands the new car to it. It captures the
        // constructor's parameter by reference, so it must not be called again once the
        // constructor has returned.
        f->equipCar = [&](SceneObject& car) {
            boost = car.addComponent<StuntBoostContol>();
            boost->BoostActiveTime = 2.0f;
            boost->useBoostSys = useBoostSys;
            effect = SceneObject::create("BoostEffect", &car);
            boost->BoostEffect = effect;
            handler = car.addComponent<StuntCollisionHandler>();
        };
        f->build();
        // The controller is fetched after build(), when carObj exists.
        car = f->carObj->getComponent<CarController>();
        // Hold the car kinematic so the test can drive it through the pads.
        f->body->setIsKinematic(true);
    }
    // Held by pointer because the options have to be filled in before the fixture can be
    // constructed.
    std::unique_ptr<RaceFixture> f;
    StuntBoostContol* boost = nullptr;
    StuntCollisionHandler* handler = nullptr;
    SceneObject* effect = nullptr;
    CarController* car = nullptr;
};

}  // namespace

// The boost component copies the car's limits at start so that it can put them back after a boost.
// An amount of 1 is the resting value, the same one boostInput returns to.
TEST(Boost, CapturesTheCarsOwnValuesAtStart) {
    BoostRace b;
    EXPECT_FLOAT_EQ(b.boost->normalspeed, b.car->maxSpeed);
    EXPECT_FLOAT_EQ(b.boost->maxRPM, b.car->maxEngineRPM);
    EXPECT_FLOAT_EQ(b.boost->maxEngineTorque, b.car->engineTorque);
    EXPECT_EQ(b.boost->boostamount, 1);
}

// A speed pad gives 3 and stays active for the next pass. A boost pad gives 6 and deactivates
// itself on first use.
TEST(Boost, SpeedPadsBoostEveryTimeBoostPadsOnce) {
    BoostRace b;
    const float normal = b.car->maxSpeed;
    b.f->startRace();
    SceneObject* speed = b.f->volume("speedpad", "Speed", Vector3(0, 0.5f, 5));
    SceneObject* pad = b.f->volume("boostpad", "Boost", Vector3(10, 0.5f, 5));
    for (int pass = 0; pass < 2; ++pass) {
        b.f->driveTo(Vector3(0, 0.5f, 5));
        EXPECT_TRUE(b.boost->BoostActive) << pass;
        EXPECT_EQ(b.boost->boostamount, 3) << pass;
        EXPECT_FLOAT_EQ(b.car->boostInput, 3.0f) << pass;
        EXPECT_FLOAT_EQ(b.car->maxSpeed, 300.0f) << pass;
        EXPECT_TRUE(speed->activeSelf()) << pass;
        // The car leaves the pad before the wait, so the second pass is a new entry and not one
        // long contact.
        b.f->driveTo(Vector3(0, 0.5f, -10));
        // 2.1 s outlasts the 2.0 s BoostActiveTime set by BoostRace, so the car's own values must
        // be back.
        b.f->h.stepSeconds(2.1f);
        EXPECT_FALSE(b.boost->BoostActive) << pass;
        EXPECT_FLOAT_EQ(b.car->maxSpeed, normal) << pass;
        EXPECT_FLOAT_EQ(b.car->boostInput, 1.0f) << pass;
    }
    b.f->driveTo(Vector3(10, 0.5f, 5));
    EXPECT_EQ(b.boost->boostamount, 6);
    EXPECT_FALSE(pad->activeSelf());
    // The first boost has to run out before the pad is tried again, otherwise BoostActive would
    // still be true from it.
    b.f->h.stepSeconds(2.1f);
    b.f->driveTo(Vector3(0, 0.5f, -10));
    b.f->driveTo(Vector3(10, 0.5f, 5));
    EXPECT_FALSE(b.boost->BoostActive) << "a boost pad works once";
}

// At 1.5 s about 0.5 s of the first boost is left. The second pad sets activetime back to about 2
// s, so 1.5 s later the boost still runs, where the first one alone would have ended.
TEST(Boost, APadDuringABoostRestartsItWithTheNewAmount) {
    BoostRace b;
    b.f->startRace();
    b.f->volume("speedpad", "Speed", Vector3(0, 0.5f, 5));
    b.f->volume("boostpad", "Boost", Vector3(10, 0.5f, 5));
    b.f->driveTo(Vector3(0, 0.5f, 5));
    b.f->h.stepSeconds(1.5f);
    EXPECT_LT(b.boost->activetime, 0.6f);
    b.f->driveTo(Vector3(10, 0.5f, 5));
    EXPECT_EQ(b.boost->boostamount, 6);
    EXPECT_GT(b.boost->activetime, 1.9f);
    b.f->h.stepSeconds(1.5f);
    EXPECT_TRUE(b.boost->BoostActive) << "the restarted boost runs its whole time";
}

TEST(Boost, BoostVolumesGiveFiveAndGo) {
    BoostRace b;
    b.f->startRace();
    // Held as a Ref because this volume is destroyed, unlike a pad, which is only deactivated. The
    // Ref then tests false, where a raw pointer would stay non-null.
    Ref<SceneObject> v = b.f->volume("boostzone", "boost", Vector3(0, 0.5f, 5));
    b.f->driveTo(Vector3(0, 0.5f, 5));
    EXPECT_EQ(b.boost->boostamount, 5);
    EXPECT_TRUE(b.boost->BoostActive);
    EXPECT_FALSE(v);
}

TEST(Boost, CarsWithABoostBarIgnorePadsAndVolumes) {
    // Passing true sets useBoostSys, which hands boosting over to the bar. The pad and the volume
    // are both driven through and must leave maxSpeed and boostInput untouched.
    BoostRace b(true);
    const float normal = b.car->maxSpeed;
    b.f->startRace();
    b.f->volume("speedpad", "Speed", Vector3(0, 0.5f, 5));
    b.f->volume("boostzone", "boost", Vector3(10, 0.5f, 5));
    b.f->driveTo(Vector3(0, 0.5f, 5));
    b.f->driveTo(Vector3(10, 0.5f, 5));
    b.f->h.step(10);
    EXPECT_FLOAT_EQ(b.car->maxSpeed, normal);
    EXPECT_FLOAT_EQ(b.car->boostInput, 1.0f);
}

TEST(Boost, TheEffectBurnsOnlyAboveWalkingSpeed) {
    BoostRace b;
    ASSERT_TRUE(b.boost->devicecanhandleeffect);  // the desktop has the processors and memory
    // BoostRace leaves the body kinematic, and the engine could not accelerate it that way.
    b.f->body->setIsKinematic(false);
    b.f->startRace();
    // The boost must still be running once the car is fast enough. The wait below allows up to 600
    // steps, far longer than the usual 2 s, and the time has to be set before DoBoost starts the
    // countdown.
    b.boost->BoostActiveTime = 10.0f;
    b.boost->DoBoost(3);
    b.f->h.step(2);
    EXPECT_FALSE(b.effect->activeSelf()) << "standing still";
    b.car->externalInputs = true;
    b.car->gasInput = 1.0f;
    ASSERT_TRUE(b.f->h.stepUntil([&] { return b.car->speed > 20.0f; }, 600));
    // One more step lets the effect react to the speed that ended the wait.
    b.f->h.step();
    EXPECT_TRUE(b.effect->activeSelf());
}

// There is no race or level here, so enterVolume is called directly. With DebugApp set the "boost"
// volume gives 6, not the 5 it gives in a race, and is used up, while the water volume stays.
TEST(Boost, DebugCarsTakeBoostVolumesOutsideARace) {
    Harness h;
    SceneObject* car = SceneObject::create("Car");
    auto* boost = car->addComponent<StuntBoostContol>();
    auto* handler = car->addComponent<StuntCollisionHandler>();
    handler->DebugApp = true;
    Ref<SceneObject> water = SceneObject::create("Pool");
    water->setTag("water");
    Ref<SceneObject> zone = SceneObject::create("Zone");
    zone->setTag("boost");
    h.step();
    handler->enterVolume(*water);
    handler->enterVolume(*zone);
    h.step();
    EXPECT_EQ(boost->boostamount, 6);
    EXPECT_TRUE(boost->BoostActive);
    EXPECT_FALSE(zone);
    EXPECT_TRUE(water);
}

TEST(BoostBar, DrainsWhilePushingTheGroundedCarForward) {
    RaceFixture::Options o;
    o.realCar = true;
    RaceFixture f(o);
    // The callback fills these locals by reference, so they must be declared before it and outlive
    // build().
    CarBoostSys* sys = nullptr;
    SceneObject *holder = nullptr, *flame = nullptr;
    LevelImage* bar = nullptr;
    LevelText* speedText = nullptr;
    f.equipCar = [&](SceneObject& car) {
        sys = car.addComponent<CarBoostSys>();
        holder = SceneObject::create("BarHolder");
        SceneObject* barObj = SceneObject::create("Bar", holder);
        bar = barObj->addComponent<LevelImage>();
        sys->boostBar = barObj;
        sys->barHolder = holder;
        flame = SceneObject::create("Flame", &car);
        sys->flames = {Ref<SceneObject>(flame)};
        SceneObject* sp = SceneObject::create("Speed");
        speedText = sp->addComponent<LevelText>();
        sys->speed = sp;
        sys->audioObj = car.addComponent<LevelAudio>();
        sys->audioObj->clip = {"boostloop", 5.0f};
    };
    f.build();
    // The component has gathered the car's four wheel colliders by itself; the test never assigns
    // them.
    EXPECT_EQ(sys->wcs.size(), 4u);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(flame->activeSelf());
    f.h.stepSeconds(1.0f);  // settle on the wheels
    // Measured after the car has settled, so that the distance below comes from the push and not
    // from the drop onto the wheels.
    const float z0 = f.carObj->transform().position().z;
    sys->BoostActive();
    EXPECT_TRUE(sys->boosting);
    EXPECT_TRUE(holder->activeSelf());
    f.h.stepSeconds(1.0f);
    // Half the bar after one second means a full bar lasts two. The tolerance of 0.03 covers about
    // three frames of draining.
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_EQ(bar->color, sys->flameColor);
    EXPECT_GT(f.carObj->transform().position().z - z0, 5.0f);
    EXPECT_FALSE(speedText->text.empty());
    // 2.2 s in total, so the bar has run empty, which ends the boost and hides the flame and the
    // holder without any call from the test.
    f.h.stepSeconds(1.2f);
    EXPECT_FALSE(sys->boosting);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
}

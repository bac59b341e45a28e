/*
 * Checks the hover car in two settings. In a whole run it takes the place of the craft, and the
 * run's manager deals with its crashes, its continue and the restart screen. Alone in a bare
 * harness, its steering, hover points and wheels are measured directly. The platform setting
 * outlives a harness, so a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include "game/hover/HoverCarControl.h"
#include "game/hover/HoverRacePlayerControl.h"
#include "game/hover/SpaceCarWheels.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/spaceracer/RunFixture.h"

using namespace cc;
using namespace cc::spaceracer;

namespace {
// The run scene calls this to build its player, so the same run code drives the hover car. The
// control is added last, when body and collider are already there.
RunPlayer* hoverCar(SceneObject& o) {
    // A body of its own, as the scene's truck has; its collider must never count as a crash.
    o.addComponent<Rigidbody>()->setUseGravity(false);
    o.addComponent<BoxCollider>()->setSize(Vector3(1.8f, 0.6f, 2.8f));
    return o.addComponent<game::HoverRacePlayerControl>();
}
}  // namespace

TEST(HoverRace, TheHoverCarsCrashesUseUpItsContinueLikeTheCrafts) {
    Harness h;
    test::RunScene s = test::buildRunScene({}, hoverCar);
    test::startRun(h, s);
    ASSERT_TRUE(test::stepToRestartScreen(h, s));
    EXPECT_TRUE(s.manager->continueOffered());
    EXPECT_FALSE(s.craft->sceneObject().activeSelf());
    s.manager->OnContinuePressed();
    test::startRun(h, s);
    EXPECT_EQ(s.craft->continueamount, 0);  // the run lowered the car's own count too
    ASSERT_TRUE(test::stepToRestartScreen(h, s));
    // The first crash offered the continue and the second finds none left, so the run is over for
    // good.
    EXPECT_EQ(s.manager->state, GameState::Dead);
    EXPECT_EQ(s.craft->crashCount(), 2);
}

TEST(HoverRace, OnAPhoneWithTouchChosenATouchOnTheRightHalfSteersRight) {
    struct Case {
        const char* stored;
        bool mobile;
        float touchX;  // -1: no touch
        float wanted;
    };
    const Case cases[] = {
        {"touch", true, 0.8f, 1.0f},
        {"touch", true, 0.2f, -1.0f},
        {"touch", true, -1.0f, 0.0f},
        {"keyboard", true, 0.8f, 0.0f},  // keys, and none is held
    };
    for (const Case& c : cases) {
        Harness h;
        App::info().platform = c.mobile ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer;
        Prefs::setString("input", c.stored);
        auto* car = SceneObject::create("Car")->addComponent<game::HoverRacePlayerControl>();
        car->inputMode = MobileInputMode::Touch;
        // Half the screen width is the border: 0.8 of it steers right (1) and 0.2 left (-1). The
        // -1 rows skip the touch altogether.
        if (c.touchX >= 0.0f) h.touchDown(Vector2(c.touchX * Screen::width(), 100.0f));
        h.step(2);
        EXPECT_FLOAT_EQ(car->GetSteerInput(), c.wanted) << c.stored << " " << c.touchX;
        h.step(60);
        if (c.wanted != 0.0f) {
            // The applied steering builds up over the frames; multiplying by the wanted sign lets
            // one check serve both sides.
            EXPECT_GT(car->Steer() * c.wanted, 7.0f);
        }
        App::info().platform = RuntimePlatform::LinuxPlayer;
    }
}

TEST(HoverRace, HoverPointsHoldTheCarAboveTheGround) {
    Harness h;
    SceneObject* ground = SceneObject::create("Ground");
    ground->setLayer(LayerMask::Ground);
    ground->transform().setPosition(Vector3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->setSize(Vector3(50, 1, 50));
    SceneObject* car = SceneObject::create("Car");
    car->transform().setPosition(Vector3(0, 1.2f, 0));
    auto* body = car->addComponent<Rigidbody>();
    car->addComponent<BoxCollider>()->setSize(Vector3(1.8f, 0.6f, 2.8f));
    body->setDrag(3.0f);
    auto* hover = car->addComponent<game::HoverCarControl>();
    hover->m_layerMask = LayerMask::bit(LayerMask::Ground);
    hover->multiplier = 48.0f;
    hover->minimumposition = 4.0f;
    for (Vector3 p : {Vector3(-0.8f, 0, -1.2f), Vector3(0.8f, 0, -1.2f), Vector3(-0.8f, 0, 1.2f), Vector3(0.8f, 0, 1.2f)}) {
        SceneObject* point = SceneObject::create("HoverPoint", car);
        point->transform().setLocalPosition(p);
        hover->hoverPoints.emplace_back(point);
    }
    h.stepSeconds(5.0f);
    // The ground's top is at y = 0, so this is the height over it after the swinging has had five
    // seconds to die down.
    const float y = car->transform().position().y;
    EXPECT_GT(y, 1.0f);
    EXPECT_LT(y, 2.0f);
    hover->hoverPoints.clear();  // nothing holds it: it sinks to the ground
    h.stepSeconds(3.0f);
    // The collider is 0.6 m high, so a car lying on the ground has its centre at about 0.3.
    EXPECT_LT(car->transform().position().y, 0.5f);
}

TEST(HoverRace, WheelsTurnWithTheSteering) {
    Harness h;
    auto* car = SceneObject::create("Car")->addComponent<game::HoverRacePlayerControl>();
    auto* wheels = car->sceneObject().addComponent<game::SpaceCarWheels>();
    wheels->playercontrol = car;
    SceneObject* left = SceneObject::create("LeftWheel", &car->sceneObject());
    wheels->LeftWheels.emplace_back(left);
    // The control takes its steering from the value below instead of from the player's input.
    car->aisteer = true;
    car->aisteering = 1.0f;
    h.stepSeconds(2.0f);
    const Vector3 e = left->transform().localEulerAngles();
    // The wheel turns three degrees back from 90 for each unit of steering: at 10 it would stand
    // at 60.
    EXPECT_NEAR(e.z, 90.0f - 3.0f * car->Steer(), 0.5f);
}

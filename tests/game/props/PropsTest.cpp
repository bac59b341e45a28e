// The race's props and effects: the chase camera, a turning platform, turning props, engine
// flames, clones, a canvas that leaves the car and buttons that breathe.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/props/AttachRigidToPlattform.h"
#include "game/props/AutoRotate.h"
#include "game/props/CarCamScript.h"
#include "game/props/CarUICanvas.h"
#include "game/props/Cloner.h"
#include "game/props/EngineFX.h"
#include "game/props/RaziVoduUIButtonPingPong.h"
#include "platform/core/Random.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/UpdateManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"

using namespace cc;

namespace {
SceneObject* ground() {
    SceneObject* g = SceneObject::create("Ground");
    g->transform().setPosition(Vector3(0, -0.5f, 0));
    g->addComponent<BoxCollider>()->setSize(Vector3(400, 1, 400));
    return g;
}
}  // namespace

TEST(ChaseCamera, SettlesBehindAndAboveTheCarAndLooksAtIt) {
    Harness h;
    SceneObject* car = SceneObject::create("Car");
    car->transform().setPosition(Vector3(10, 0, 5));
    car->transform().setEulerAngles(Vector3(0, 90, 0));  // facing +X
    SceneObject* camObj = SceneObject::create("Camera");
    camObj->addComponent<Camera>();
    auto* chase = camObj->addComponent<game::CarCamScript>();
    chase->car = car;
    h.step(300);
    const Vector3 p = camObj->transform().position();
    EXPECT_NEAR(p.x, 10 - 6.4f, 0.05f);
    EXPECT_NEAR(p.z, 5, 0.05f);
    EXPECT_NEAR(p.y, 1.4f, 0.05f);
    const Vector3 look = camObj->transform().forward();
    EXPECT_GT(look.x, 0.9f);
}

// What stands behind the car decides where the camera may be: a wall or the sea keep it out,
// a trigger volume or the car's own collider do not. The car faces +Z at the origin.
TEST(ChaseCamera, KeepsOutOfWallsAndTheSeaButNotOutOfTriggersOrTheCarItself) {
    struct Case {
        const char* what;
        float carY;           // the car's height
        Vector3 blockAt;      // centre of a 10 x 10 x 0.4 slab across the view (none: far away)
        bool trigger;         // the slab is a trigger volume
        bool carCollider;     // a collider of the car's own (a spoiler, say) stands between car and camera
        float expectZ, expectY;
    };
    const Vector3 none(0, 0, 500);
    for (const Case& c : {Case{"open ground", 0, none, false, false, -6.4f, 1.4f},
                          Case{"a wall 3 m behind", 0, Vector3(0, 0, -3), false, false, -2.45f, 1.0f},  // its lens 0.35 m off
                          Case{"a trigger 3 m behind", 0, Vector3(0, 0, -3), true, false, -6.4f, 1.4f},
                          Case{"its own collider", 0, none, false, true, -6.4f, 1.4f},
                          Case{"a dip under the sea", -3, none, false, false, -6.4f, 0.0f}}) {
        Harness h;
        SceneObject* car = SceneObject::create("Car");
        car->transform().setPosition(Vector3(0, c.carY, 0));
        auto* body = car->addComponent<Rigidbody>();
        body->setIsKinematic(true);
        if (c.carCollider) {
            auto* spoiler = car->addComponent<BoxCollider>();
            spoiler->setSize(Vector3(4, 4, 0.5f));
            spoiler->setCenter(Vector3(0, 1, -3));
        }
        SceneObject* slab = SceneObject::create("Slab");
        slab->transform().setPosition(c.blockAt);
        auto* box = slab->addComponent<BoxCollider>();
        box->setSize(Vector3(10, 10, 0.4f));
        box->setIsTrigger(c.trigger);
        SceneObject* camObj = SceneObject::create("Camera");
        camObj->addComponent<Camera>();
        auto* chase = camObj->addComponent<game::CarCamScript>();
        chase->car = car;
        chase->clearance.waterLevel = -0.6f;
        h.step(400);
        const Vector3 p = camObj->transform().position();
        EXPECT_NEAR(p.z, c.expectZ, 0.1f) << c.what;
        EXPECT_NEAR(p.y, c.expectY, 0.1f) << c.what;
        EXPECT_GT(p.y, -0.6f) << c.what;
        const Vector3 aim = car->transform().position() + Vector3(0, chase->focusHeight, 0);
        EXPECT_GT(glm::dot(camObj->transform().forward(), Vec::normalized(aim - p)), 0.999f) << c.what;
    }
}

TEST(ChaseCamera, StartsBehindTheCarAndBacksOutSmoothlyOnceAWallHasGone) {
    Harness h;
    SceneObject* car = SceneObject::create("Car");
    car->transform().setPosition(Vector3(10, 0, 5));
    car->transform().setEulerAngles(Vector3(0, 90, 0));  // facing +X
    SceneObject* wall = SceneObject::create("Wall");
    wall->transform().setPosition(Vector3(7, 0, 5));
    wall->addComponent<BoxCollider>()->setSize(Vector3(0.4f, 10, 10));
    SceneObject* camObj = SceneObject::create("Camera");
    camObj->transform().setPosition(Vector3(-100, 50, -100));
    camObj->addComponent<Camera>();
    auto* chase = camObj->addComponent<game::CarCamScript>();
    chase->car = car;
    h.step();
    // Its first frame already shows the car from behind, in front of the wall.
    Vector3 p = camObj->transform().position();
    EXPECT_GT(p.x, 7.2f);
    EXPECT_LT(p.x, 10.0f);
    EXPECT_NEAR(p.z, 5, 0.05f);
    destroyImmediate(wall);
    float last = p.x, biggestStep = 0;
    for (int i = 0; i < 120; ++i) {
        h.step();
        const float x = camObj->transform().position().x;
        biggestStep = std::max(biggestStep, last - x);
        last = x;
    }
    EXPECT_NEAR(last, 10 - 6.4f, 0.05f);
    EXPECT_LE(biggestStep, chase->recoverSpeed * Time::deltaTime() + 1e-3f);  // no jump back
}

TEST(ChaseCamera, ViewWidensWithSpeedButNeverPastItsBound) {
    struct Case {
        float speed;  // m/s
        float fov;
    };
    for (const Case& c : {Case{0, 60}, Case{20, 70}, Case{59, 89.5f}, Case{400, 90}, Case{5000, 90}}) {
        Harness h;
        SceneObject* car = SceneObject::create("Car");
        auto* body = car->addComponent<Rigidbody>();
        body->setUseGravity(false);
        SceneObject* camObj = SceneObject::create("Camera");
        auto* cam = camObj->addComponent<Camera>();
        camObj->addComponent<game::CarCamScript>()->car = car;
        body->setVelocity(Vector3(0, 0, c.speed));
        h.step();
        body->setVelocity(Vector3(0, 0, c.speed));
        h.step();
        EXPECT_NEAR(cam->fieldOfView, c.fov, 0.01f) << c.speed;
    }
}

TEST(TurningPlatform, CarriesTheCarRoundItsCentreWhileItsWheelsAreDown) {
    Harness h;
    ground();
    SceneObject* platform = SceneObject::create("Platform");
    platform->setTag("Platform");
    platform->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* zone = platform->addComponent<BoxCollider>();
    zone->setSize(Vector3(30, 4, 30));
    zone->setIsTrigger(true);
    SceneObject* car = CarBuilder::build("Car", Vector3(4, 0.4f, 0), Quat::identity());
    auto* attach = car->addComponent<game::AttachRigidToPlattform>();
    attach->RB = car->getComponent<Rigidbody>();
    attach->control = car->getComponent<CarController>();
    h.step(50);  // settles: every wheel on the ground
    const Vector3 before = car->transform().position();
    h.step(10);
    const Vector3 after = car->transform().position();
    // Four metres out: four degrees a step, about the centre and at the same distance.
    const float turned = std::atan2(after.z, after.x) - std::atan2(before.z, before.x);
    EXPECT_NEAR(std::fabs(turned) * Mathf::Rad2Deg, 40.0f, 4.0f);
    EXPECT_NEAR(std::hypot(after.x, after.z), std::hypot(before.x, before.z), 0.1f);
    EXPECT_NEAR(attach->radius, 4.0f, 0.2f);
}

TEST(TurningProps, AutoRotateTurnsThroughTheUpdateManager) {
    Harness h;
    SceneObject::create("UpdateManager")->addComponent<UpdateManager>();
    SceneObject* prop = SceneObject::create("Totem");
    auto* spin = prop->addComponent<game::AutoRotate>();
    EXPECT_TRUE(UpdateManager::contains(*spin));
    h.step(60);  // one second
    EXPECT_NEAR(prop->transform().eulerAngles().y, 40.0f, 1.0f);
    prop->setActive(false);
    EXPECT_FALSE(UpdateManager::contains(*spin));
}

TEST(EngineFlames, StandingCarIdlesBoostedCarFlaresAndNothingIsEverNaN) {
    Harness h;
    SceneObject* car = SceneObject::create("Car");
    auto* control = car->addComponent<CarController>();
    SceneObject* exhaust = SceneObject::create("Exhaust", car);
    SceneObject* flame = SceneObject::create("EngineEffectL", exhaust);
    auto* fx = car->addComponent<game::EngineFX>();
    fx->StartScale = 1.2f;
    fx->MaxScale = 0.04f;
    fx->Divider = 10.0f;
    control->speed = 0.0f;
    h.step(3);
    EXPECT_EQ(fx->Engines.size(), 1u);
    EXPECT_FLOAT_EQ(flame->transform().localScale().z, 1.2f);  // idle, not a division by zero
    control->speed = 60.0f;
    control->canControl = false;  // a boost drives the car
    for (int i = 0; i < 30; ++i) {
        h.step();
        const float z = flame->transform().localScale().z;
        ASSERT_TRUE(std::isfinite(z));
        EXPECT_GE(z, 0.5f);
        EXPECT_LE(z, 2.5f);
    }
    control->canControl = true;
    control->speed = 80.0f;
    h.step();
    EXPECT_NEAR(flame->transform().localScale().z, 0.04f, 0.2f);  // driven fast: a short flame
    // Reversing shrinks the flame to its least (here none at all); stopping then must not
    // divide nothing by nothing.
    fx->MaxScale = 0.0f;
    control->speed = -3.0f;
    h.step();
    EXPECT_FLOAT_EQ(flame->transform().localScale().z, 0.0f);
    control->speed = 0.0f;
    h.step();
    EXPECT_FLOAT_EQ(flame->transform().localScale().z, 1.2f);
}

namespace {
// A car driven fast by something else, its flame's length over half a second, on an engine
// with the given seed, after the game has drawn `gameDraws` numbers of its own (as a network
// answer arriving a frame earlier or later makes it do); then the game's next number.
struct Flicker {
    std::vector<float> lengths;
    float gameNext = 0.0f;
};
Flicker flicker(uint64_t seed, int gameDraws, bool withFlame = true) {
    Harness h(EngineConfig{.seed = seed});
    for (int i = 0; i < gameDraws; ++i) Random::Value();
    SceneObject* car = SceneObject::create("Car");
    auto* control = car->addComponent<CarController>();
    SceneObject* flame = SceneObject::create("EngineEffectL", car);
    if (withFlame) car->addComponent<game::EngineFX>();
    h.step(3);
    control->speed = 60.0f;
    control->canControl = false;
    Flicker f;
    for (int i = 0; i < 30; ++i) {
        h.step();
        f.lengths.push_back(flame->transform().localScale().z);
    }
    f.gameNext = Random::Value();
    return f;
}
}  // namespace

// The flames' flicker follows the seed and nothing else: the same seed flickers the same
// whatever the game drew before the car started, another seed differently; and a flame takes
// nothing from the game's own numbers.
TEST(EngineFlames, TheFlickerFollowsTheSeedAndLeavesTheGamesNumbersAlone) {
    const Flicker first = flicker(5, 0);
    EXPECT_EQ(flicker(5, 7).lengths, first.lengths) << "the game's draws moved the flicker";
    std::set<std::vector<float>> patterns;
    for (uint64_t seed = 1; seed <= 8; ++seed) patterns.insert(flicker(seed, 0).lengths);
    EXPECT_GE(patterns.size(), 2u) << "the flicker ignores the seed";
    EXPECT_EQ(first.gameNext, flicker(5, 0, false).gameNext) << "the flame took one of the game's numbers";
}

TEST(SceneHelpers, ClonerCopiesThenGoesAndTheCarCanvasLeavesTheCar) {
    Harness h;
    SceneObject* palm = SceneObject::create("Palm");
    palm->setTag("Palm");
    auto* cloner = SceneObject::create("Cloner")->addComponent<game::Cloner>();
    cloner->obj = palm;
    cloner->Total = 3;
    SceneObject* car = SceneObject::create("Car");
    car->transform().setPosition(Vector3(5, 0, 0));
    SceneObject* canvas = SceneObject::create("CarCanvas", car);
    canvas->addComponent<game::CarUICanvas>();
    h.step(2);
    EXPECT_EQ(SceneObject::findObjectsWithTag("Palm").size(), 4u);  // the palm and three copies
    EXPECT_EQ(SceneObject::find("Cloner")->getComponent<game::Cloner>(), nullptr);
    EXPECT_EQ(canvas->transform().parent(), nullptr);
    car->transform().setPosition(Vector3(50, 0, 0));
    EXPECT_NEAR(canvas->transform().position().x, 5.0f, 1e-4f);
}

TEST(SceneHelpers, BreathingButtonSwingsBetweenItsSizes) {
    Harness h;
    SceneObject* b = ui::createElement("Play", nullptr);
    auto* pulse = b->addComponent<game::RaziVoduUIButtonPingPong>();
    pulse->recttoanimate = ui::rectTransformOf(*b);
    pulse->StartSize = Vector2(1.0f, 1.0f);
    pulse->EndSize = Vector2(1.2f, 1.4f);
    float lowest = 9, highest = 0;
    for (int i = 0; i < 150; ++i) {
        h.step();
        const Vector3 s = b->transform().localScale();
        lowest = std::min(lowest, s.y);
        highest = std::max(highest, s.y);
        EXPECT_NEAR((s.x - 1.0f) / 0.2f, (s.y - 1.0f) / 0.4f, 1e-4f);
    }
    EXPECT_LT(lowest, 1.05f);
    EXPECT_GT(highest, 1.35f);
}

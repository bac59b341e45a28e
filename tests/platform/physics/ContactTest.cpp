/*
 * Runs the physics world step by step in a test harness and checks the trigger and collision
 * callbacks that components receive. Most of the tests attach a recording component to the objects
 * of interest, step the simulation, and then compare the recorded texts and counts. The first,
 * second and fourth tests share a scene in which code moves a kinematic body through a trigger
 * box; the others build their own objects and let velocity or a fall make the contact. Callbacks
 * run during the steps, so what they recorded is read after stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace cc;

namespace {
// Stores an event as text with the other object's name, read during the callback, so the log can
// still be searched after that object is destroyed. Stays are just counted, because they repeat
// for as long as the overlap lasts.
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& o) override { events.push_back("trigger enter " + o.sceneObject().name()); }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider& o) override { events.push_back("trigger exit " + o.sceneObject().name()); }
    int stays = 0;
    void onCollisionEnter(const Collision& c) override {
        events.push_back("collision enter " + c.gameObject->name());
        // Keeps a copy, since the reference belongs to the caller and the tests look at the
        // contact after stepping.
        collisions.push_back(c);
    }
    void onCollisionExit(const Collision& c) override { events.push_back("collision exit " + c.gameObject->name()); }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A kinematic car root with a child sphere collider, moved through the world by code.
struct Scene {
    Scene() {
        car = SceneObject::create("car");
        body = car->addComponent<Rigidbody>();
        body->setIsKinematic(true);
        carLog = car->addComponent<Recorder>();
        SceneObject* probe = SceneObject::create("probe", car);
        probe->addComponent<SphereCollider>();
        probeLog = probe->addComponent<Recorder>();
        SceneObject* coin = SceneObject::create("coin");
        coin->transform().setPosition({0, 0, 5});
        coin->addComponent<BoxCollider>()->setIsTrigger(true);
        coinLog = coin->addComponent<Recorder>();
    }
    // A member is built before the constructor body runs, so the engine is up when the body
    // creates the objects.
    Harness h;
    SceneObject* car;
    Rigidbody* body;
    Recorder *carLog, *probeLog, *coinLog;
};
}  // namespace

TEST(Contacts, TriggerFiresEnterOnceAndExitOnceOnEverySide) {
    Scene s;
    // 51 targets 0.2 apart run from z 0 to z 10. The coin stands at z 5, so the probe comes in on
    // one side and goes out on the other.
    for (int i = 0; i <= 50; ++i) {
        s.body->movePosition({0, 0, 0.2f * static_cast<float>(i)});
        s.h.step(2);
    }
    // The contact is the child's, yet the root that holds the body must hear of it too, with the
    // same counts.
    for (Recorder* r : {s.carLog, s.probeLog}) {
        EXPECT_EQ(r->count("trigger enter coin"), 1);
        EXPECT_EQ(r->count("trigger exit coin"), 1);
    }
    EXPECT_EQ(s.coinLog->count("trigger enter probe"), 1);
    EXPECT_EQ(s.coinLog->count("trigger exit probe"), 1);
    // Exactly two events in total also rules out a second pair that names the car beside the
    // probe.
    EXPECT_EQ(s.coinLog->events.size(), 2u);
    EXPECT_GT(s.coinLog->stays, 2);
}

TEST(Contacts, DisablingATriggerInItsCallbackEndsTheContactOnce) {
    Scene s;
    // Switches the coin's collider off while the overlap is being reported, so the exit has to
    // come from the disabling and must not come again when the car drives on.
    struct Collect : Component {
        void onTriggerEnter(Collider& o) override { o.setEnabled(false); }
    };
    s.car->addComponent<Collect>();
    for (int i = 0; i <= 50; ++i) {
        s.body->movePosition({0, 0, 0.2f * static_cast<float>(i)});
        s.h.step(2);
    }
    EXPECT_EQ(s.carLog->count("trigger enter coin"), 1);
    EXPECT_EQ(s.carLog->count("trigger exit coin"), 1);
}

TEST(Contacts, CollisionReportsContactsNormalAndImpulse) {
    Harness h;
    SceneObject* ground = SceneObject::create("ground");
    ground->transform().setPosition({0, -0.5f, 0});
    // One unit thick and centred at y -0.5, so its top face lies at y 0, the height the contact
    // point is checked against.
    ground->addComponent<BoxCollider>()->setSize({20, 1, 20});
    auto* groundLog = ground->addComponent<Recorder>();
    SceneObject* ball = SceneObject::create("ball");
    ball->transform().setPosition({0, 3, 0});
    ball->addComponent<SphereCollider>();
    ball->addComponent<Rigidbody>();
    auto* ballLog = ball->addComponent<Recorder>();
    h.stepSeconds(2.0f);
    // Asserted, because front() below needs a stored collision.
    ASSERT_EQ(ballLog->count("collision enter ground"), 1);
    EXPECT_EQ(groundLog->count("collision enter ball"), 1);
    const Collision& c = ballLog->collisions.front();
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_GT(c.getContact(0).normal.y, 0.9f);  // from the ground towards the ball
    EXPECT_NEAR(c.getContact(0).point.y, 0.0f, 0.05f);
    EXPECT_GT(c.relativeVelocity.y, 5.0f);  // the ground rushes up at the falling ball
    EXPECT_GT(c.impulse.y, 0.0f);
    // The ground has no Rigidbody, so the ball is told of no other body.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_LT(groundLog->collisions.front().getContact(0).normal.y, -0.9f);
}

TEST(Contacts, DestroyingObjectsInCallbacksAndMidFrameIsSafe) {
    Scene s;
    // The coin is gone before the callback returns, so the collider reference must not be used
    // after this call.
    struct Destroyer : Component {
        void onTriggerEnter(Collider& o) override { destroyImmediate(&o.sceneObject()); }
    };
    s.car->addComponent<Destroyer>();
    for (int i = 0; i <= 50; ++i) {
        s.body->movePosition({0, 0, 0.2f * static_cast<float>(i)});
        s.h.step(2);
    }
    EXPECT_EQ(s.carLog->count("trigger enter coin"), 1);
    EXPECT_EQ(SceneObject::find("coin"), nullptr);
    // A falling body destroyed between steps (deferred and immediate) leaves the world clean.
    SceneObject* a = SceneObject::create("a");
    a->addComponent<SphereCollider>();
    a->addComponent<Rigidbody>();
    SceneObject* b = SceneObject::create("b");
    b->transform().setPosition({3, 0, 0});
    b->addComponent<SphereCollider>();
    b->addComponent<Rigidbody>();
    s.h.step(3);
    // The first ball is queued for destruction and the second goes at once; the steps that follow
    // must cope with both.
    destroy(a);
    destroyImmediate(b);
    s.h.step(3);
    EXPECT_EQ(Physics::world().bodyCount(), 1);  // the car
}

TEST(Contacts, ABodysChildColliderReportsTheBodysObject) {
    Harness h;
    SceneObject* ground = SceneObject::create("ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({20, 1, 20});
    auto* groundLog = ground->addComponent<Recorder>();
    SceneObject* car = SceneObject::create("car");
    car->setTag("Player");
    car->transform().setPosition({0, 2, 0});
    car->addComponent<Rigidbody>();
    auto* carLog = car->addComponent<Recorder>();
    SceneObject* bumper = SceneObject::create("bumper", car);
    auto* bumperBox = bumper->addComponent<BoxCollider>();
    // Falling 2 units at 9.81 takes about 0.64 s, so the bumper has landed well within this time.
    h.stepSeconds(1.5f);
    ASSERT_EQ(groundLog->count("collision enter car"), 1);
    const Collision& c = groundLog->collisions.front();
    // The collider names the part that touched, while gameObject names the owner of the body: here
    // bumper and car.
    EXPECT_EQ(c.collider, bumperBox);
    EXPECT_TRUE(c.gameObject->compareTag("Player"));
    EXPECT_EQ(c.rigidbody, car->getComponent<Rigidbody>());
    EXPECT_EQ(carLog->count("collision enter ground"), 1);  // the root hears its child's contact
}

TEST(Contacts, ATriggerCarriedByABodyMeetsStaticCollidersButNotItsOwnBody) {
    Harness h;
    SceneObject* wall = SceneObject::create("wall");
    wall->transform().setPosition({0, 0, 4});
    wall->addComponent<BoxCollider>()->setSize({4, 4, 1});
    SceneObject* car = SceneObject::create("car");
    auto* body = car->addComponent<Rigidbody>();
    body->setUseGravity(false);
    car->addComponent<BoxCollider>();
    auto* log = car->addComponent<Recorder>();
    SceneObject* sensor = SceneObject::create("sensor", car);
    sensor->transform().setLocalPosition({0, 0, 1});
    sensor->addComponent<SphereCollider>()->setIsTrigger(true);
    // Steps at rest first, so that a sensor reacting to its own car would already be recorded.
    h.step(2);
    body->setVelocity({0, 0, 2});
    // At speed 2 for 1.5 s the sensor's centre travels from z 1 to about z 4, past the wall's near
    // face at z 3.5.
    h.stepSeconds(1.5f);
    EXPECT_EQ(log->count("trigger enter car"), 0);
    EXPECT_EQ(log->count("trigger enter wall"), 1);
}

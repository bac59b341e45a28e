#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace cc;

namespace {
SceneObject* ground(float friction = 0.6f) {
    SceneObject* g = SceneObject::create("ground");
    g->transform().setPosition({0, -0.5f, 0});
    auto* c = g->addComponent<BoxCollider>();
    c->setSize({100, 1, 100});
    c->setSharedMaterial(std::make_shared<PhysicMaterial>("g", friction, 0.0f));
    return g;
}
Rigidbody* bodyAt(const Vector3& p, const char* name = "body") {
    SceneObject* o = SceneObject::create(name);
    o->transform().setPosition(p);
    o->addComponent<SphereCollider>();
    return o->addComponent<Rigidbody>();
}
}  // namespace

TEST(Bodies, EveryShapeFallsAndRests) {
    Harness h;
    ground();
    SceneObject* box = SceneObject::create("box");
    box->transform().setPosition({-3, 4, 0});
    box->addComponent<BoxCollider>();
    box->addComponent<Rigidbody>();
    SceneObject* ball = SceneObject::create("ball");
    ball->transform().setPosition({0, 5, 0});
    ball->addComponent<SphereCollider>();
    ball->addComponent<Rigidbody>();
    SceneObject* pill = SceneObject::create("pill");
    pill->transform().setPosition({3, 5, 0});
    pill->addComponent<CapsuleCollider>();
    pill->addComponent<Rigidbody>();
    SceneObject* hull = SceneObject::create("hull");
    hull->transform().setPosition({6, 5, 0});
    auto* mesh = hull->addComponent<MeshCollider>();
    mesh->setConvex(true);
    mesh->setMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    hull->addComponent<Rigidbody>();
    h.stepSeconds(4.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(pill->transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(hull->transform().position().y, 0.0f, 0.06f);
    for (SceneObject* o : {box, ball, pill, hull}) EXPECT_LT(Vec::magnitude(o->getComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST(Bodies, MoreRestingContactsThanTheWorldsPoolHoldsStillCarryEveryBody) {
    Harness h;
    ground();
    std::vector<Rigidbody*> balls;
    const int side = 18;  // 324 balls, each touching the ground
    static_assert(side * side > PhysicsWorld::kContactPoolSize);
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) balls.push_back(bodyAt({x * 2.0f - side, 0.6f, z * 2.0f - side}));
    h.stepSeconds(1.5f);
    for (Rigidbody* b : balls) {
        ASSERT_NEAR(b->transform().position().y, 0.5f, 0.05f) << b->sceneObject().name();
        ASSERT_LT(Vec::magnitude(b->velocity()), 0.05f);
    }
}

TEST(Bodies, StaticTriangleMeshCarriesABody) {
    Harness h;
    SceneObject* floor = SceneObject::create("floor");
    auto* mesh = floor->addComponent<MeshCollider>();
    LogCapture log;
    // Two good triangles, one degenerate, one out of range.
    mesh->setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {0, 0, 0}},
                  {0, 2, 1, 0, 3, 2, 0, 0, 1, 0, 1, 9});
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    EXPECT_EQ(mesh->indices().size(), 6u);
    Rigidbody* rb = bodyAt({0, 3, 0});
    h.stepSeconds(3.0f);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity after one fixed step of 0.02 s with 10 units along X
    };
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        Harness h;
        Rigidbody* rb = bodyAt({0, 0, 0});
        rb->setUseGravity(false);
        rb->setMass(c.mass);
        h.step(1);  // the body joins the world
        Vector3 before = rb->velocity();
        int64_t steps = Physics::world().stepCount();
        rb->addForce({10, 0, 0}, c.mode);
        h.stepUntil([&] { return Physics::world().stepCount() > steps; });
        EXPECT_NEAR(rb->velocity().x - before.x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST(Bodies, RelativeForceAndTorqueUseTheBodyAxes) {
    Harness h;
    Rigidbody* rb = bodyAt({0, 0, 0});
    rb->setUseGravity(false);
    rb->transform().setRotation(Quat::Euler(0, 90, 0));  // local forward is world +X
    h.step(1);
    rb->addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    rb->addRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
    h.step(2);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 0.05f);
}

TEST(Bodies, ExplosionForceFallsOffWithDistance) {
    Harness h;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        Rigidbody* rb = bodyAt({2.0f + 3.0f * static_cast<float>(i), 0, 0});
        rb->setUseGravity(false);
        bodies.push_back(rb);
    }
    h.step(1);
    for (Rigidbody* rb : bodies) rb->addExplosionForce(100.0f, {0, 0, 0}, 10.0f, 1.0f, ForceMode::Impulse);
    h.step(1);
    float a = bodies[0]->velocity().x, b = bodies[1]->velocity().x, c = bodies[2]->velocity().x;
    EXPECT_GT(a, b);
    EXPECT_GT(b, c);
    EXPECT_GT(c, 0.0f);
    EXPECT_GT(bodies[0]->velocity().y, 0.0f);  // the upward modifier lifts
    EXPECT_FLOAT_EQ(Vec::magnitude(bodies[3]->velocity()), 0.0f);  // beyond the radius
}

TEST(Bodies, KinematicBodyFollowsCodeAndPushesOthers) {
    Harness h;
    ground();
    SceneObject* pusher = SceneObject::create("pusher");
    pusher->transform().setPosition({-3, 0.5f, 0});
    pusher->addComponent<BoxCollider>();
    auto* kin = pusher->addComponent<Rigidbody>();
    kin->setIsKinematic(true);
    SceneObject* crate = SceneObject::create("crate");
    crate->transform().setPosition({0, 0.5f, 0});
    crate->addComponent<BoxCollider>();
    crate->addComponent<Rigidbody>();
    h.step(5);
    for (int i = 0; i < 100; ++i) {
        kin->movePosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        h.step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.95f, 0.06f);
    EXPECT_GT(crate->transform().position().x, 2.0f);
}

// What code sets between steps reads back at once, before the body is rebuilt for the change,
// and a rebuild keeps the motion the body had.
TEST(Bodies, MotionSetBetweenStepsReadsBackAtOnceAndSurvivesARebuild) {
    struct Case {
        const char* what;
        void (*change)(Rigidbody&);
        Vector3 readsAtOnce;  // velocity right after the change
        Vector3 afterAStep;   // velocity one step later (no gravity, no drag)
    };
    const Vector3 moving(4, 0, -2);
    const Case cases[] = {
        {"made kinematic, then stopped", [](Rigidbody& b) { b.setIsKinematic(true); b.setVelocity(Vector3(0.0f)); },
         Vector3(0.0f), Vector3(0.0f)},
        {"stopped, then made kinematic", [](Rigidbody& b) { b.setVelocity(Vector3(0.0f)); b.setIsKinematic(true); },
         Vector3(0.0f), Vector3(0.0f)},
        {"made kinematic and dynamic again", [](Rigidbody& b) { b.setIsKinematic(true); b.setIsKinematic(false); },
         Vector3(0.0f), Vector3(0.0f)},
        {"given a new centre of mass", [](Rigidbody& b) { b.setCenterOfMass({0, -0.2f, 0}); }, moving, moving},
        {"given another collider", [](Rigidbody& b) { b.sceneObject().addComponent<BoxCollider>(); }, moving, moving},
        {"sped up while a rebuild is pending", [](Rigidbody& b) { b.setCenterOfMass({0, 0.1f, 0}); b.setVelocity({0, 0, 6}); },
         Vector3(0, 0, 6), Vector3(0, 0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        Rigidbody* rb = bodyAt({0, 10, 0});
        rb->setUseGravity(false);
        h.step();
        rb->setVelocity(moving);
        rb->setAngularVelocity({0, 3, 0});
        h.step();
        c.change(*rb);
        EXPECT_LT(Vec::distance(rb->velocity(), c.readsAtOnce), 1e-3f) << rb->velocity().x << " " << rb->velocity().z;
        if (rb->isKinematic()) {
            EXPECT_LT(Vec::magnitude(rb->angularVelocity()), 1e-3f);
        }
        h.step();
        EXPECT_LT(Vec::distance(rb->velocity(), c.afterAStep), 1e-3f) << rb->velocity().x << " " << rb->velocity().z;
    }
}

TEST(Bodies, DragAndAngularDragSlowTheBody) {
    auto coast = [](float drag, float angularDrag) {
        Harness h;
        Rigidbody* rb = bodyAt({0, 0, 0});
        rb->setUseGravity(false);
        rb->setDrag(drag);
        rb->setAngularDrag(angularDrag);
        h.step(1);
        rb->setVelocity({10, 0, 0});
        rb->setAngularVelocity({0, 5, 0});
        h.stepSeconds(1.0f);
        return std::pair{rb->velocity().x, rb->angularVelocity().y};
    };
    auto [v0, w0] = coast(0.0f, 0.0f);
    auto [v1, w1] = coast(1.0f, 2.0f);
    EXPECT_NEAR(v0, 10.0f, 0.01f);
    EXPECT_LT(v1, 7.0f);
    EXPECT_LT(w1, w0 * 0.3f);
}

TEST(Bodies, BadInputNeverEntersTheWorld) {
    Harness h;
    ground();
    Rigidbody* rb = bodyAt({0, 2, 0});
    h.step(2);
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rb->addForce({nan, 0, 0});
    rb->addForce({0, inf, 0}, ForceMode::Impulse);
    rb->addTorque({0, nan, 0});
    rb->addExplosionForce(nan, {0, 0, 0}, 5.0f);
    rb->setVelocity({inf, 0, 0});
    rb->movePosition({nan, 0, 0});
    rb->setMass(0.0f);
    rb->setMass(-3.0f);
    rb->setMass(nan);
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 9);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    h.stepSeconds(2.0f);
    EXPECT_TRUE(Vec::isFinite(rb->transform().position()));
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
    auto* box = rb->sceneObject().addComponent<BoxCollider>();
    box->setSize({-1, 1, 1});
    EXPECT_EQ(box->size(), Vector3(1.0f));
}

// A NaN set through the transform (not a body call) is refused with a warning: the body and its
// neighbours stay where they are, and nothing in the world turns into NaN.
TEST(Bodies, ANonFiniteTransformNeverReachesTheSolver) {
    Harness h;
    ground();
    Rigidbody* rb = bodyAt({0, 2, 0});
    Rigidbody* neighbour = bodyAt({0.5f, 3.2f, 0}, "neighbour");
    h.stepSeconds(2.0f);
    const Vector3 rest = rb->transform().position();
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb->transform().setPosition({nan, 1.0f, 0.0f});
    h.step(3);  // a physics step comes by
    EXPECT_EQ(log.count("rejected a non-finite position or rotation set through its transform"), 1) << log.text();
    EXPECT_LT(Vec::distance(rb->transform().position(), rest), 0.01f);
    rb->transform().setRotation(Quaternion(nan, 0, 0, 1));
    h.stepSeconds(1.0f);
    EXPECT_TRUE(Vec::isFinite(rb->velocity()));
    EXPECT_TRUE(Vec::isFinite(neighbour->transform().position()));
    EXPECT_NEAR(neighbour->transform().position().y, 0.5f, 0.1f);
    // A good pose set the same way is taken as before.
    rb->transform().setPosition({5, 0.5f, 5});
    h.step(3);
    EXPECT_LT(Vec::distance(rb->transform().position(), Vector3(5, 0.5f, 5)), 0.05f);
}

TEST(Bodies, GravityAndLayerCollisionSettings) {
    Harness h;
    ground();
    Physics::setGravity({0, -2.0f, 0});
    Rigidbody* slow = bodyAt({0, 10, 0});
    h.step(1);
    h.stepSeconds(1.0f);
    EXPECT_NEAR(slow->velocity().y, -2.0f, 0.1f);
    // A body on a layer that ignores the ground's layer falls through it.
    Physics::world().ignoreLayerCollision(LayerMask::Player, LayerMask::Default);
    Rigidbody* ghost = bodyAt({5, 1, 0}, "ghost");
    ghost->sceneObject().setLayer(LayerMask::Player);
    h.stepSeconds(3.0f);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_TRUE(Physics::world().getIgnoreLayerCollision(LayerMask::Default, LayerMask::Player));
}

namespace {
// A box on a ground of the same material: pushed sideways at 5 m/s (slides) or dropped from 3 m
// (bounces). Returns how far it slid and how high it rose after first touching the ground.
std::pair<float, float> puck(float friction, float bounce, bool dropped) {
    Harness h;
    ground(friction);
    SceneObject* o = SceneObject::create("puck");
    o->transform().setPosition({0, dropped ? 3.0f : 0.5f, 0});
    o->addComponent<BoxCollider>()->setSharedMaterial(std::make_shared<PhysicMaterial>("p", friction, bounce));
    auto* rb = o->addComponent<Rigidbody>();
    h.step(1);
    if (!dropped) rb->setVelocity({5, 0, 0});
    float highest = 0.0f;
    bool falling = false, landed = false;
    for (int i = 0; i < 180; ++i) {
        h.step();
        float vy = rb->velocity().y;
        falling = falling || vy < -3.0f;
        landed = landed || (falling && vy > -0.1f);  // the first impact has stopped the fall
        if (landed) highest = std::max(highest, o->transform().position().y);
    }
    return {o->transform().position().x, highest};
}
}  // namespace

TEST(Bodies, MaterialsSetFrictionAndBounce) {
    EXPECT_GT(puck(0.05f, 0.0f, false).first, puck(1.0f, 0.0f, false).first * 3.0f);
    EXPECT_GT(puck(0.6f, 0.8f, true).second, 1.0f);
    EXPECT_LT(puck(0.6f, 0.0f, true).second, 0.55f);
}

TEST(Bodies, CentreOfMassAndBoundsFollowTheColliders) {
    Harness h;
    SceneObject* o = SceneObject::create("o");
    o->transform().setPosition({1, 2, 3});
    o->transform().setLocalScale({2, 1, 1});
    auto* box = o->addComponent<BoxCollider>();
    box->setCenter({0.5f, 0, 0});
    auto* rb = o->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-3f);  // centre scaled with the object
    EXPECT_NEAR(b.size().x, 2.0f, 1e-3f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-3f);
    rb->setCenterOfMass({0, -0.5f, 0});
    h.step(2);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.5f, 1e-3f);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-4f);  // the object itself did not move
}

namespace {
// A flat run-in, then a slope of `bands` quads (two triangles each) rising at `degrees` along
// +z from z = 0, 8 m wide; each triangle's front faces up.
SceneObject* bandedSlope(int bands, float degrees, float length) {
    SceneObject* s = SceneObject::create("slope");
    auto* mesh = s->addComponent<MeshCollider>();
    mesh->setSmooth(true);
    const float w = 4.0f, rise = std::tan(degrees * Mathf::Deg2Rad);
    std::vector<Vector3> v;
    std::vector<int> t;
    auto row = [&](float z) {
        const float y = z > 0.0f ? z * rise : 0.0f;
        v.push_back({-w, y, z});
        v.push_back({w, y, z});
    };
    row(-20.0f);
    for (int i = 0; i <= bands; ++i) row(length * static_cast<float>(i) / static_cast<float>(bands));
    for (int i = 0; i + 1 < static_cast<int>(v.size()) / 2; ++i) {
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;  // a, b at one z; c, d further on
        t.insert(t.end(), {a, c, b, b, c, d});
    }
    mesh->setMesh(v, t);
    return s;
}
}  // namespace

// A car-sized box slides fast and frictionless over a flat run-in onto a banded slope, meeting
// the crease at the foot and the seams between the triangles wherever they fall under it: it
// rides up the slope and never loses more than a little speed in one step. An unsmoothed mesh
// turns a contact at a seam along the surface and takes 10 m/s off the box in one step.
TEST(Bodies, ABoxSlidesOverTheSeamsOfASmoothMesh) {
    for (float x : {-1.3f, -0.7f, 0.0f, 0.4f, 1.1f}) {
        SCOPED_TRACE("box " + std::to_string(x) + " m off the middle");
        Harness h;
        bandedSlope(8, 19.0f, 8.0f);
        SceneObject* box = SceneObject::create("box");
        box->transform().setPosition({x, 0.32f, -8.0f});
        auto* c = box->addComponent<BoxCollider>();
        c->setSize({1.7f, 0.6f, 3.8f});
        c->setSharedMaterial(std::make_shared<PhysicMaterial>("ice", 0.0f, 0.0f));
        auto* rb = box->addComponent<Rigidbody>();
        rb->setMass(1200.0f);
        h.step();
        rb->setVelocity({0, 0, 17.0f});
        float worstLoss = 0.0f, before = 17.0f, highest = 0.0f;
        for (int f = 0; f < 50; ++f) {
            h.step();
            const float now = glm::length(rb->velocity());
            worstLoss = std::max(worstLoss, before - now);
            before = now;
            highest = std::max(highest, box->transform().position().y);
        }
        EXPECT_LT(worstLoss, 2.0f);
        EXPECT_GT(highest, 1.5f) << "rode up the slope";
    }
}

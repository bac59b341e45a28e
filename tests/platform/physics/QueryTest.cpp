/*
 * Checks rays, sphere casts and overlaps against colliders whose places are known, so that the
 * expected hits and distances follow from simple sums. Several tests share a lane of three boxes
 * that differ in layer and trigger flag, and filter them with masks and trigger options. The
 * queries run straight after the objects are built, moved or disabled, with no simulation step in
 * between. One test compares a filtered sphere cast with the plain one, and the last feeds in
 * invalid numbers and counts the warnings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace cc;

namespace {
// Three boxes on the +Z axis at 5, 10 and 15: solid on Default, solid on Ground, trigger on Water.
struct Lane {
    Lane() {
        near = box("near", 5, LayerMask::Default, false);
        mid = box("mid", 10, LayerMask::Ground, false);
        far = box("far", 15, LayerMask::Water, true);
    }
    // The box keeps its default size, which the distance checks take as 0.5 from centre to face. A
    // box at z 5 is therefore met at 4.5.
    Collider* box(const char* name, float z, int layer, bool trigger) {
        SceneObject* o = SceneObject::create(name);
        o->setLayer(layer);
        o->transform().setPosition({0, 0, z});
        auto* c = o->addComponent<BoxCollider>();
        c->setIsTrigger(trigger);
        return c;
    }
    // Comes up before the constructor body, which needs a running engine to create the boxes.
    Harness h;
    Collider *near, *mid, *far;
};
}  // namespace

TEST(Queries, RaycastHonoursMasksAndTriggers) {
    Lane lane;
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        // A pointer to member lets the table name a box of whichever lane the test built; null
        // means that no hit is expected.
        Collider* Lane::*expected;
    };
    const Case cases[] = {
        {LayerMask::Everything, QueryTriggerInteraction::UseGlobal, &Lane::near},
        {LayerMask::bit(LayerMask::Ground) | LayerMask::bit(LayerMask::Water), QueryTriggerInteraction::UseGlobal, &Lane::mid},
        {LayerMask::bit(LayerMask::Water), QueryTriggerInteraction::UseGlobal, &Lane::far},
        {LayerMask::bit(LayerMask::Water), QueryTriggerInteraction::Ignore, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh hit for each case: on a miss its collider is expected to be null, which a
        // leftover from the case before would spoil.
        RaycastHit hit;
        bool got = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.triggers);
        Collider* want = c.expected ? lane.*(c.expected) : nullptr;
        EXPECT_EQ(got, want != nullptr);
        EXPECT_EQ(hit.collider, want);
        if (want) {
            // The ray stops at the face, not the centre: 5 - 0.5 = 4.5 for the near box and 15 -
            // 0.5 = 14.5 for the far one.
            EXPECT_NEAR(hit.distance, Vec::distance(Vector3(0), want->transform().position()) - 0.5f, 0.02f);
        }
    }
    // Every hit, nearest first; the short ray stops before the far box.
    auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Everything);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, lane.near);
    EXPECT_EQ(all[2].collider, lane.far);
    // The front faces lie at 4.5, 9.5 and 14.5, so a length of 12 takes in the first two.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 12.0f).size(), 2u);
    // The world-wide switch decides for UseGlobal.
    Physics::world().queriesHitTriggers = false;
    // The same mask hit the far box in the table above, so the switch alone makes the difference
    // here.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::bit(LayerMask::Water)));
}

TEST(Queries, SphereCastFirstIsAnswersOnlyForTheFirstColliderMet) {
    Lane lane;
    // A long sweep from far away, as a coin magnet casts, and one lengthened from close by.
    struct Case {
        Vector3 origin;
        float maxDistance;
        Collider* Lane::*wanted;
        Collider* Lane::*expected;  // null member: false
    };
    // The sphere's centre runs at x 0.9 with radius 0.5, and the boxes end at x 0.5, so it clips
    // their edge. It touches when its centre is 0.3 before the face: from z 12.5 the far box is
    // 14.5 - 0.3 - 12.5 = 1.7 away, out of reach at 1.0. The length of -1 still has to find a box
    // 1.7 away.
    const Case cases[] = {
        {{0.9f, 0, 0}, 100.0f, &Lane::near, &Lane::near},
        {{0.9f, 0, 0}, 100.0f, &Lane::mid, nullptr},   // near is in front of it
        {{0.9f, 0, 0}, 100.0f, &Lane::far, nullptr},
        {{0.9f, 0, 7.5f}, -1.0f, &Lane::mid, &Lane::mid},  // near is behind
        {{0.9f, 0, 12.5f}, 100.0f, &Lane::far, &Lane::far},
        {{0.9f, 0, 12.5f}, 1.0f, &Lane::far, nullptr},  // out of reach
    };
    for (const Case& c : cases) {
        const Collider* want = lane.*(c.wanted);
        RaycastHit hit, plain;
        // The predicate picks one collider by address. A different collider met first must make
        // the answer false, even though the wanted one lies further along the sweep.
        const bool found = Physics::world().sphereCastFirstIs(
            c.origin, 0.5f, {0, 0, 1}, [&](const Collider& col) { return &col == want; }, hit, c.maxDistance,
            LayerMask::Everything);
        // The plain cast gets the same origin, radius and length, so it serves as the reference
        // for the answer and the distance.
        const bool any = Physics::sphereCast(c.origin, 0.5f, {0, 0, 1}, plain, c.maxDistance, LayerMask::Everything);
        SCOPED_TRACE(want->sceneObject().name() + " from z " + std::to_string(c.origin.z));
        ASSERT_EQ(found, c.expected != nullptr);
        // Same answer as the plain cast whose first hit is looked at.
        EXPECT_EQ(found, any && plain.collider == want);
        if (found) {
            EXPECT_EQ(hit.collider, lane.*(c.expected));
            EXPECT_NEAR(hit.distance, plain.distance, 1e-3f);
        }
    }
}

// A wide sphere swept low over the ground, as the coin magnet sweeps from the car: the ground it
// starts in, and anything else it starts in, is no hit, however many triangles lie ahead.
TEST(Queries, SphereCastsPassWhatTheyStartIn) {
    Harness h;
    SceneObject* ground = SceneObject::create("ground");
    std::vector<Vector3> v;
    std::vector<int> tris;
    constexpr int kCells = 20;  // 2 m triangles over 40 m
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) v.emplace_back(-20.0f + 2.0f * x, 0.0f, -20.0f + 2.0f * z);
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // Vertices are stored row by row, 21 to a row, so up is the same x in the next row.
            // For z 1 and x 2, i is 23 and up is 44, giving the triangles 23, 44, 24 and 24, 44,
            // 45.
            const int i = z * (kCells + 1) + x, up = i + kCells + 1;
            tris.insert(tris.end(), {i, up, i + 1, i + 1, up, up + 1});
        }
    ground->addComponent<MeshCollider>()->setMesh(v, tris);
    SceneObject* around = SceneObject::create("around");
    around->transform().setPosition({0, 0.8f, 0});
    around->addComponent<BoxCollider>()->setSize({1.5f, 1.0f, 3.0f});
    SceneObject* coin = SceneObject::create("coin");
    // Its near face is at z 8.5, beyond the 5 units that the sphere reaches at the start, so the
    // coin is a real hit ahead.
    coin->transform().setPosition({0.5f, 1.2f, 9.0f});
    coin->addComponent<BoxCollider>();
    // The first two starts lie inside the box named around and the third outside it, but at radius
    // 5 the sphere overlaps that box from all three.
    for (float x : {0.0f, 0.7f, -3.3f}) {
        SCOPED_TRACE("from x " + std::to_string(x));
        const Vector3 from(x, 0.8f, 0.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::sphereCast(from, 5.0f, {0, 0, 1}, hit, 100.0f, LayerMask::Everything));
        EXPECT_EQ(&hit.collider->sceneObject(), coin);
        EXPECT_TRUE(Physics::world().sphereCastFirstIs(
            from, 5.0f, {0, 0, 1}, [&](const Collider& c) { return &c.sceneObject() == coin; }, hit, 100.0f,
            LayerMask::Everything));
    }
}

TEST(Queries, SphereCastAndOverlapHonourMasksAndTriggers) {
    Lane lane;
    RaycastHit hit;
    // A wide sphere passing beside the boxes still touches them.
    ASSERT_TRUE(Physics::sphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, LayerMask::Everything));
    EXPECT_EQ(hit.collider, lane.near);
    // Leaving out Default removes the near box from the query, although it still stands in front.
    ASSERT_TRUE(Physics::sphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, ~LayerMask::bit(LayerMask::Default)));
    EXPECT_EQ(hit.collider, lane.mid);
    EXPECT_FALSE(Physics::sphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, LayerMask::bit(LayerMask::Water),
                                     QueryTriggerInteraction::Ignore));

    // The sphere spans z 4.8 to 15.2, and the outer boxes span 4.5 to 5.5 and 14.5 to 15.5, so it
    // cuts into both without holding either whole.
    auto around = Physics::overlapSphere({0, 0, 10}, 5.2f);
    EXPECT_EQ(around.size(), 3u);
    auto solid = Physics::overlapSphere({0, 0, 10}, 5.2f, LayerMask::Everything, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 2u);
    EXPECT_EQ(std::count(solid.begin(), solid.end(), lane.far), 0);
    auto masked = Physics::overlapSphere({0, 0, 10}, 5.2f, LayerMask::bit(LayerMask::Ground));
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0], lane.mid);
}

TEST(Queries, SeeCollidersMovedByCodeAtOnce) {
    Lane lane;
    // No step follows the move, so the query itself must see the new place: the face is now at 2 -
    // 0.5 = 1.5.
    lane.near->transform().setPosition({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
    lane.near->setEnabled(false);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, lane.mid);
}

TEST(Queries, ChildColliderOfABodyIsReported) {
    Harness h;
    SceneObject* root = SceneObject::create("car");
    root->addComponent<Rigidbody>()->setUseGravity(false);
    root->addComponent<BoxCollider>();
    SceneObject* bumper = SceneObject::create("bumper", root);
    bumper->transform().setLocalPosition({0, 0, 3});
    auto* bc = bumper->addComponent<BoxCollider>();
    RaycastHit hit;
    // Coming from z 10 towards the origin, the ray meets the bumper's face at z 3.5 before the
    // root's own box.
    ASSERT_TRUE(Physics::raycast({0, 0, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, bc);
    // The bumper has no body of its own, so the one reported is found on its parent.
    EXPECT_EQ(hit.rigidbody(), root->getComponent<Rigidbody>());
    EXPECT_EQ(bc->attachedRigidbody(), root->getComponent<Rigidbody>());
}

TEST(Queries, BadInputIsRejectedWithALogLine) {
    Lane lane;
    // Starts after the lane is built, so the count covers the bad calls and not the setup.
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, std::numeric_limits<float>::infinity()}, 1.0f).empty());
    // One warning for each of the four calls: a NaN origin, a zero direction, a negative radius
    // and an infinite centre.
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 4);
}

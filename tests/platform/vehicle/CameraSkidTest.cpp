/*
 * Checks two followers of a car: the camera that trails it and the skid marks its wheels leave.
 * The camera test and the last skid test drive a real car in a CarWorld, while the strip test
 * feeds points straight to the manager on a bare engine. A strip is built by passing the index
 * returned for one mark into the call for the next, with -1 starting a new strip.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CarWorld.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/SkidMarkManager.h"

using namespace cc;
using cc::test::CarWorld;

TEST(FollowCameraTest, SettlesBehindAndAboveItsTargetAndCanRetarget) {
    CarWorld w;
    SceneObject* cam = SceneObject::create("Main Camera");
    auto* follow = cam->addComponent<FollowCamera>();
    follow->target = &w.car->transform();
    follow->distance = 6.0f;
    follow->height = 2.0f;
    w.drive(1.0f);
    w.run(6.0f);
    w.drive(0.0f, 0.0f);
    // Parking brings the car to rest, so the camera can close in on its exact offset before it is
    // measured.
    w.control->canControl = false;
    w.run(6.0f);
    Vector3 car = w.car->transform().position();
    Vector3 local = w.car->transform().inverseTransformPoint(cam->transform().position());
    EXPECT_NEAR(local.z, -6.0f, 0.3f);
    EXPECT_NEAR(cam->transform().position().y, car.y + 2.0f, 0.2f);
    EXPECT_GT(Vec::dot(cam->transform().forward(), Vec::normalized(car - cam->transform().position())), 0.95f);
    SceneObject* splash = SceneObject::create("splash");
    splash->transform().setPosition({100, 0, 100});
    follow->setTarget(&splash->transform());
    follow->snap();
    // The new target is unrotated, so 6 behind and 2 above (100, 0, 100) is (100, 2, 94). No frame
    // runs in between: snap() alone must move the camera.
    EXPECT_NEAR(Vec::distance(cam->transform().position(), Vector3(100, 2, 94)), 0.0f, 0.01f);
}

TEST(SkidMarks, StripsJoinSectionsAndHonourTheWidth) {
    Harness h;
    auto* skids = SceneObject::create("skids")->addComponent<SkidMarkManager>();
    skids->markWidth = 0.9f;
    int strip = -1;
    for (int i = 0; i < 5; ++i) strip = skids->addSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 0.5f, strip);
    EXPECT_EQ(skids->count(), 5);
    EXPECT_EQ(skids->addSkidMark({0, 0, 4.1f}, {0, 1, 0}, 0.5f, strip), strip);  // too close: merged
    auto quads = skids->quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(Vec::distance(quads[0].corners[2], quads[0].corners[3]), 0.9f, 1e-4f);
    // A position that is not a number is refused with -1, the same value that starts a new strip.
    EXPECT_EQ(skids->addSkidMark({0, std::numeric_limits<float>::quiet_NaN(), 0}, {0, 1, 0}, 1.0f, strip), -1);
    skids->maxMarks = 16;
    skids->clear();
    for (int i = 0; i < 40; ++i) strip = skids->addSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 1.0f, strip);
    EXPECT_EQ(skids->count(), 16);
    // Sixteen joined sections have fifteen gaps between them, as five gave four quads above.
    EXPECT_EQ(skids->quads().size(), 15u);
}

TEST(SkidMarks, ASlidingCarLeavesMarks) {
    CarWorld w;
    auto* skids = SceneObject::create("skids")->addComponent<SkidMarkManager>();
    w.drive(1.0f);
    w.run(3.0f);
    EXPECT_EQ(skids->count(), 0);  // straight-line driving leaves none
    w.run(5.0f);
    w.drive(0.0f, 0.0f, 1.0f);
    w.control->handbrakeInput = 1.0f;
    w.run(2.0f);
    EXPECT_GT(skids->count(), 3);
}

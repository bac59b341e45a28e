// What the seated baby does: stunt poses, the head turning with the steering, blinking, and
// the centre-of-mass mover that must stay within its range.
#include <gtest/gtest.h>

#include <algorithm>

#include "DriverFixture.h"
#include "game/driver/Eye_Twinker.h"
#include "game/driver/RaziVoduComManipulator.h"
#include "game/driver/RaziVoduIK.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::DriverFixture;

namespace {
// The position is in world space, so two readings from different frames can be compared only while
// the car itself stays put.
Vector3 bone(const DriverFixture& f, HumanBodyBones b) {
    return f.baby.animator->getBoneTransform(b)->transform().position();
}
}  // namespace

TEST(DriverPoseTest, SpaceRaisesTheHandsIntoAStuntPoseAndTheyComeBackToTheWheel) {
    DriverFixture f;
    f.race.startRace();
    f.race.h.step(3);
    // Both references are read after three frames, when the hands are already on the wheel;
    // everything later is measured against them.
    const Vector3 onWheel = bone(f, HumanBodyBones::RightHand);
    const Vector3 head = bone(f, HumanBodyBones::Head);
    f.race.h.pressKey(KeyCode::Space);
    // The pose is measured 0.3 s after the key goes down, when the hands may still be gliding.
    // That is why either flag is accepted below.
    f.race.h.stepSeconds(0.3f);
    f.race.h.releaseKey(KeyCode::Space);
    // Both stunt poses lift or spread the arms well away from the wheel.
    EXPECT_GT(glm::length(bone(f, HumanBodyBones::RightHand) - onWheel), 0.1f);
    EXPECT_TRUE(f.baby.poses->isLerping || f.baby.poses->StuntActive);
    f.race.h.stepSeconds(2.0f);
    EXPECT_LT(glm::length(bone(f, HumanBodyBones::RightHand) - onWheel), 0.01f);
    EXPECT_LT(glm::length(bone(f, HumanBodyBones::Head) - head), 0.01f);
}

TEST(DriverPoseTest, AJumpHoldsAStuntPoseUntilTheCarLands) {
    DriverFixture f;
    f.race.startRace();
    // With the probe off, the test itself decides when the car is grounded, by writing the flag
    // below.
    f.race.car->probe = false;
    f.race.h.step(3);
    const Vector3 onWheel = bone(f, HumanBodyBones::LeftHand);
    f.race.car->grounded = false;
    f.race.h.stepSeconds(1.5f);
    EXPECT_TRUE(f.baby.poses->StuntActive);
    EXPECT_GT(glm::length(bone(f, HumanBodyBones::LeftHand) - onWheel), 0.1f);
    f.race.car->grounded = true;
    f.race.h.stepSeconds(1.5f);
    EXPECT_FALSE(f.baby.poses->StuntActive);
    EXPECT_LT(glm::length(bone(f, HumanBodyBones::LeftHand) - onWheel), 0.01f);
}

TEST(DriverPoseTest, EveryStuntPoseIsWithinTheBabysReach) {
    for (int stunt : {1, 2}) {
        SCOPED_TRACE(stunt);
        // The capture starts before the fixture is built, so a reach warning logged during set-up
        // would count too.
        LogCapture log;
        DriverFixture f;
        f.race.startRace();
        f.race.h.step(3);
        RaziVoduIK& p = *f.baby.poses;
        // Writing the fields directly picks the pose by its index, so both poses are certain to be
        // looked at, whatever the key or a jump would choose.
        p.CurrentStunt = stunt;
        p.StuntActive = true;
        p.isLerping = true;
        // The time runs down at twice the frame time, so 10 lasts about five seconds. The 0.8 s
        // below uses up 1.6 of it, and the pose cannot end during the look.
        p.stuntTime = 10.0f;  // held while we look
        f.race.h.stepSeconds(0.8f);
        const std::pair<HumanBodyBones, Ref<SceneObject>> hands[] = {{HumanBodyBones::LeftHand, p.leftHandObj},
                                                                    {HumanBodyBones::RightHand, p.rightHandObj}};
        for (const auto& [b, target] : hands)
            EXPECT_LT(glm::length(bone(f, b) - target->transform().position()), 0.01f);
        EXPECT_EQ(log.count("out of reach"), 0);
    }
}

TEST(DriverPoseTest, TheHandsReachTheirTargetsAllTheWayIntoAStuntPoseAndBack) {
    struct Case {
        const char* what;
        int stunt;
        float held;  // seconds the pose is held before it ends by itself
    };
    const Case cases[] = {
        {"superman, held", 1, 1.0f},
        {"wings, held", 2, 1.0f},
        {"superman, over while still gliding in", 1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        DriverFixture f;
        f.race.startRace();
        f.race.h.step(3);
        RaziVoduIK& p = *f.baby.poses;
        const Vector3 onWheel = bone(f, HumanBodyBones::RightHand);
        p.CurrentStunt = c.stunt;
        p.StuntActive = true;
        p.isLerping = true;
        // A hold of 1 s needs 2.0 here. The 0.1 s case gets 0.2, which runs out before the hands
        // have arrived, so the way back starts from the middle of the glide.
        p.stuntTime = 2.0f * c.held;  // it runs down at twice the frame time
        const std::pair<HumanBodyBones, Ref<SceneObject>> hands[] = {{HumanBodyBones::LeftHand, p.leftHandObj},
                                                                    {HumanBodyBones::RightHand, p.rightHandObj}};
        float worstMiss = 0, farthest = 0;
        // At 60 frames a second this is 2.5 s, enough for the longest hold and the way back. The
        // miss is taken in every frame because a hand could lose its target halfway and still end
        // up right.
        for (int frame = 0; frame < 150; ++frame) {
            f.race.h.step();
            for (const auto& [b, target] : hands)
                worstMiss = std::max(worstMiss, glm::length(bone(f, b) - target->transform().position()));
            farthest = std::max(farthest, glm::length(bone(f, HumanBodyBones::RightHand) - onWheel));
        }
        EXPECT_GT(farthest, 0.2f) << "the pose was seen";
        EXPECT_LT(worstMiss, 0.01f) << "a hand fell short of its target";
        EXPECT_EQ(log.count("out of reach"), 0);
        // Both flags must be clear: the first ends with the pose, the second with the glide back.
        EXPECT_FALSE(p.StuntActive || p.isLerping);
        EXPECT_LT(glm::length(bone(f, HumanBodyBones::RightHand) - onWheel), 0.01f) << "back on the wheel";
    }
}

TEST(DriverPoseTest, WithoutStuntPosesAStuntDoesNothing) {
    Harness h;
    SceneObject* o = SceneObject::create("Driver");
    SceneObject* hand = SceneObject::create("Hand", o);
    hand->transform().setLocalPosition({0.1f, 0.3f, 0.4f});
    auto* poses = o->addComponent<RaziVoduIK>();
    poses->rightHandObj = hand;
    // The table for the right hand stays empty, so no index has a pose for both hands and the
    // count below must be 0.
    poses->StuntLeftHandPosition = {{}, {1, 1, 1}};  // one table with a pose is not enough
    h.step();
    for (int i = 0; i < 5; ++i) poses->StartStunt();
    h.stepSeconds(1.0f);
    EXPECT_FALSE(poses->StuntActive);
    EXPECT_EQ(poses->stuntCount(), 0);
    // The comparison is exact, since a hand target that nobody moves keeps its very same numbers.
    EXPECT_EQ(hand->transform().localPosition(), Vector3(0.1f, 0.3f, 0.4f));
}

TEST(DriverPoseTest, TheHeadTurnsIntoTheBend) {
    struct Case {
        float steer;
        float sign;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{-0.5f, -1.0f}}) {
        SCOPED_TRACE(c.steer);
        DriverFixture f;
        f.race.startRace();
        f.race.car->appliedSteer = c.steer;
        f.race.h.step(3);
        const Transform& head = f.baby.animator->getBoneTransform(HumanBodyBones::Head)->transform();
        // In the car's own frame x is sideways and z is ahead, so the heading of the car does not
        // matter. A steer of -0.5 must give a negative x, which the sign -1 turns positive for the
        // check.
        const Vector3 look = f.race.carObj->transform().inverseTransformDirection(head.forward());
        if (c.sign == 0.0f) EXPECT_NEAR(look.x, 0.0f, 0.02f);
        else EXPECT_GT(look.x * c.sign, 0.3f);  // a good look sideways, within the clamp
        // The direction has length one, so z above 0.5 means the head is turned less than 60
        // degrees from straight ahead.
        EXPECT_GT(look.z, 0.5f);
    }
}

TEST(DriverPoseTest, EyesBlinkShutAndOpenOncePerInterval) {
    DriverFixture f;
    auto* face = f.baby.eyes->CharacterMorpher.get();
    ASSERT_TRUE(face);
    ASSERT_EQ(f.baby.eyes->EyeMorphCannelL, face->sharedMesh()->blendShapeIndex("blink_L"));
    // A blink: from wide open to shut (the lids may flutter on the way back).
    int blinks = 0;
    // This flag makes each closing count once: it clears when the lid is shut and is set again
    // only at weight 0, so a flutter in between adds nothing.
    bool wasOpen = true;
    float maxWeight = 0.0f;
    for (int i = 0; i < 60 * 7; ++i) {  // seven seconds at an interval of 3.2
        f.race.h.step();
        const float w = face->getBlendShapeWeight(f.baby.eyes->EyeMorphCannelR);
        maxWeight = std::max(maxWeight, w);
        if (w >= 99.0f && wasOpen) ++blinks;
        if (w >= 99.0f) wasOpen = false;
        if (w == 0.0f) wasOpen = true;
    }
    const int closings = blinks;
    // Blinks 3.2 s apart fit twice into seven seconds, at about 3.2 and 6.4.
    EXPECT_EQ(closings, 2);
    EXPECT_EQ(maxWeight, 100.0f);
    EXPECT_LT(face->getBlendShapeWeight(f.baby.eyes->EyeMorphCannelL), 100.0f);
}

TEST(DriverPoseTest, CentreOfMassSliderStaysWithinItsRangeAndTheCycleReturns) {
    Harness h;
    SceneObject* com = SceneObject::create("COM");
    auto* mover = SceneObject::create("Mover")->addComponent<RaziVoduComManipulator>();
    mover->COM = com;
    mover->ComStart = {0, 0.2f, 0.0f};
    mover->ComEnd = {0, 0.2f, -0.5f};
    mover->movemultiplier = 4.0f;
    mover->useslider = true;
    mover->offsetslider = 1.0f;  // held: 0.1 m a frame backwards
    // At 0.1 m a frame, 600 frames would carry the mass 60 m, so it must have stopped at the
    // limit, here 1 m beyond ComEnd. The other way the stop lies 1 m beyond ComStart.
    h.step(600);
    EXPECT_NEAR(com->transform().localPosition().z, -1.5f, 1e-4f);
    mover->offsetslider = -1.0f;
    h.step(600);
    EXPECT_NEAR(com->transform().localPosition().z, 1.0f, 1e-4f);

    mover->useslider = false;
    // The slider left the mass at z = 1.0, so it is put back on the start before the cycle begins.
    com->transform().setLocalPosition(mover->ComStart);
    mover->SetActive();
    EXPECT_EQ(mover->currentmovment, Movement::backward);
    ASSERT_TRUE(h.stepUntil([&] { return mover->currentmovment == Movement::forward; }, 600));
    // The mover must land exactly on the end point when it turns round, with no overshoot left
    // over from its last step.
    EXPECT_EQ(com->transform().localPosition(), mover->ComEnd);
    ASSERT_TRUE(h.stepUntil([&] { return mover->currentmovment == Movement::none; }, 600));
    EXPECT_EQ(com->transform().localPosition(), mover->ComStart);
}

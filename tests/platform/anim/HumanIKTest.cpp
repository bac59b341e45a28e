// The IK pass of a humanoid figure: limbs reaching goals, stretching towards goals out of reach
// without flipping, hand rotations, look-at, and bad goals that must never reach a bone.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "tests/platform/anim/Figure.h"

using namespace cc;
using cc::testing::Figure;
using cc::testing::IKScript;
using cc::testing::makeFigure;

namespace {

IKScript* script(Figure& f, std::function<void(Animator&)> fn) {
    auto* s = f.root->addComponent<IKScript>();
    s->fn = std::move(fn);
    return s;
}

bool allFinite(const Figure& f) {
    for (SceneObject* b : f.bones) {
        const Transform& t = b->transform();
        if (!Vec::isFinite(t.position()) || !Quat::isFinite(t.rotation())) return false;
    }
    return true;
}

// Which side of the shoulder-to-hand line the elbow is on, along `side`.
float elbowSide(const Figure& f, const std::string& s, const Vector3& side) {
    const Vector3 a = f.bone(s + "UpperArm").position(), b = f.bone(s + "LowerArm").position(),
                  c = f.bone(s + "Hand").position();
    const Vector3 dir = Vec::normalized(c - a);
    const Vector3 off = (b - a) - dir * glm::dot(b - a, dir);
    return glm::dot(off, side);
}

}  // namespace

TEST(HumanIKTest, HandsAndFeetReachTargetsWithinAMillimetre) {
    struct Case {
        AvatarIKGoal goal;
        Vector3 target;
    };
    // Figure space: hips at 0.6 m, shoulders at 0.88 m, 0.12 m to the side; limbs about 0.4 m.
    const Case cases[] = {
        {AvatarIKGoal::RightHand, {0.15f, 0.75f, 0.3f}},   // forward, on a steering wheel
        {AvatarIKGoal::LeftHand, {-0.1f, 0.9f, 0.25f}},
        {AvatarIKGoal::LeftHand, {-0.3f, 0.6f, 0.0f}},     // out to the side
        {AvatarIKGoal::RightFoot, {0.08f, 0.3f, 0.3f}},    // a pedal in front
        {AvatarIKGoal::LeftFoot, {-0.1f, 0.2f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(goalName(c.goal));
        Harness h;
        auto f = makeFigure();
        f.root->transform().setPosition({3, 1, -2});
        f.root->transform().setRotation(Quat::Euler(0, 40, 0));  // goals are in world space
        const Vector3 world = f.root->transform().transformPoint(c.target);
        script(f, [&](Animator& a) {
            a.setIKPosition(c.goal, world);
            a.setIKPositionWeight(c.goal, 1.0f);
        });
        f.animator->evaluate(0.02f);
        const auto limb = limbOf(c.goal);
        EXPECT_LT(glm::length(f.animator->getBoneTransform(limb[2])->transform().position() - world), 0.001f);
        // The limb keeps its lengths: a solver that moves bones apart would also "reach".
        const Vector3 a = f.animator->getBoneTransform(limb[0])->transform().position();
        const Vector3 b = f.animator->getBoneTransform(limb[1])->transform().position();
        EXPECT_NEAR(glm::length(b - a), glm::length(f.animator->getBoneTransform(limb[1])->transform().localPosition()), 1e-4f);
    }
}

TEST(HumanIKTest, HalfWeightGoesHalfWayAndTheNextFrameStartsAgainFromTheAnimatedPose) {
    Harness h;
    auto f = makeFigure();
    f.animator->evaluate(0.0f);
    const Vector3 rest = f.bone("RightHand").position();
    const Vector3 target = rest + Vector3(0, 0.1f, 0.2f);
    float weight = 0.5f;
    script(f, [&](Animator& a) {
        a.setIKPosition(AvatarIKGoal::RightHand, target);
        a.setIKPositionWeight(AvatarIKGoal::RightHand, weight);
    });
    for (int i = 0; i < 3; ++i) f.animator->evaluate(0.02f);  // no creeping towards the goal
    EXPECT_LT(glm::length(f.bone("RightHand").position() - (rest + target) * 0.5f), 0.001f);
    weight = 0.0f;
    f.animator->evaluate(0.02f);
    EXPECT_LT(glm::length(f.bone("RightHand").position() - rest), 1e-5f);
}

TEST(HumanIKTest, TargetOutOfReachStraightensTheArmTowardsItWithoutFlippingTheElbow) {
    Harness h;
    LogCapture log;
    auto f = makeFigure();
    const Vector3 shoulder = f.bone("RightUpperArm").position();
    const float reach = glm::length(f.bone("RightLowerArm").localPosition()) + glm::length(f.bone("RightHand").localPosition());
    Vector3 target = shoulder + Vector3(0, 0, 0.2f);
    script(f, [&](Animator& a) {
        a.setIKPosition(AvatarIKGoal::RightHand, target);
        a.setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    });
    // The bind pose bends the elbow backwards (-Z): it must stay behind the line through every
    // target, reachable or not, and come back the same way.
    const Vector3 back(0, 0, -1);
    for (float z : {0.2f, 0.3f, 0.38f, 0.6f, 2.0f, 0.6f, 0.3f, 0.2f}) {
        target = shoulder + Vector3(0, -0.05f, z);
        f.animator->evaluate(0.02f);
        SCOPED_TRACE(z);
        const Vector3 hand = f.bone("RightHand").position();
        if (glm::length(target - shoulder) < reach) {
            EXPECT_LT(glm::length(hand - target), 0.001f);
            EXPECT_GT(elbowSide(f, "Right", back + Vector3(0, -1, 0)), 0.0f);
        } else {
            // Straight along the line to the target, as long as the arm is.
            EXPECT_NEAR(glm::length(hand - shoulder), reach, 0.001f);
            EXPECT_GT(glm::dot(Vec::normalized(hand - shoulder), Vec::normalized(target - shoulder)), 0.9999f);
            EXPECT_GE(elbowSide(f, "Right", back + Vector3(0, -1, 0)), -1e-4f);
        }
        EXPECT_TRUE(allFinite(f));
    }
    EXPECT_EQ(log.count("out of reach"), 1);
}

TEST(HumanIKTest, RotationWeightTurnsTheHandToTheGoal) {
    Harness h;
    auto f = makeFigure();
    const Quaternion goal = Quat::Euler(0, 0, 70);
    script(f, [&](Animator& a) {
        a.setIKPosition(AvatarIKGoal::LeftHand, f.root->transform().transformPoint({-0.15f, 0.75f, 0.3f}));
        a.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a.setIKRotation(AvatarIKGoal::LeftHand, goal);
        a.setIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    });
    f.animator->evaluate(0.02f);
    EXPECT_LT(Quat::Angle(f.bone("LeftHand").rotation(), goal), 0.05f);
}

TEST(HumanIKTest, LookAtTurnsTheHeadWithinTheClamp) {
    struct Case {
        Vector3 target;
        float clamp;
        float expectedDegrees;  // between the head's forward and the direction to the target
    };
    const Case cases[] = {
        {{0.5f, 0.95f, 0.5f}, 0.0f, 0.0f},    // 45 degrees to the right: faced fully
        {{-0.3f, 1.2f, 0.3f}, 0.0f, 0.0f},
        {{1.0f, 0.98f, -1.0f}, 0.5f, 45.0f},  // 135 degrees round: at most 90 of them turned
    };
    for (const Case& c : cases) {
        Harness h;
        auto f = makeFigure();
        script(f, [&](Animator& a) {
            a.setLookAtPosition(c.target);
            a.setLookAtWeight(1.0f, 0.0f, 1.0f, 1.0f, c.clamp);
        });
        f.animator->evaluate(0.02f);
        const Transform& head = f.bone("Head");
        const float off = Vec::angle(head.forward(), c.target - head.position());
        EXPECT_NEAR(off, c.expectedDegrees, 0.5f);
        // The eyes follow the head's aim.
        EXPECT_LT(Vec::angle(f.bone("LeftEye").forward(), c.target - f.bone("LeftEye").position()), c.expectedDegrees + 1.0f);
    }
}

TEST(HumanIKTest, GoalThatIsNotFiniteLeavesTheBindPoseAndIsLoggedOnce) {
    Harness h;
    LogCapture log;
    auto f = makeFigure();
    f.animator->evaluate(0.0f);
    const Vector3 rest = f.bone("LeftHand").position();
    script(f, [](Animator& a) {
        a.setIKPosition(AvatarIKGoal::LeftHand, Vector3(NAN, 0, 0));
        a.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a.setIKPosition(AvatarIKGoal::RightHand, Vector3(INFINITY, 1, 0));
        a.setIKPositionWeight(AvatarIKGoal::RightHand, NAN);
        a.setLookAtPosition(Vector3(0, NAN, 1));
        a.setLookAtWeight(1.0f);
        a.setBodyRotation(Quaternion(NAN, 0, 0, 0));
    });
    for (int i = 0; i < 3; ++i) f.animator->evaluate(0.02f);
    EXPECT_TRUE(allFinite(f));
    EXPECT_LT(glm::length(f.bone("LeftHand").position() - rest), 1e-5f);
    EXPECT_EQ(log.count("LeftHand is not a finite position"), 1);
    EXPECT_EQ(log.count("not finite"), 1);  // the body rotation
}

TEST(HumanIKTest, FigureWithoutBonesKeepsStillWithOneLogLine) {
    Harness h;
    LogCapture log;
    SceneObject* o = SceneObject::create("Boneless");
    o->transform().setPosition({1, 2, 3});
    auto* a = o->addComponent<Animator>();
    auto* s = o->addComponent<IKScript>();
    s->fn = [](Animator& an) {
        an.setIKPosition(AvatarIKGoal::LeftHand, {5, 5, 5});
        an.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        an.setBodyPosition({9, 9, 9});
    };
    for (int i = 0; i < 3; ++i) a->evaluate(0.02f);
    EXPECT_FALSE(a->isHuman());
    EXPECT_EQ(a->getBoneTransform(HumanBodyBones::LeftHand), nullptr);
    EXPECT_EQ(o->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(log.count("has no bones"), 1);
}

TEST(HumanIKTest, BodyPositionMovesTheHipsAndTheLimbsStillReach) {
    Harness h;
    auto f = makeFigure();
    const Vector3 pedal(0.08f, 0.2f, 0.25f);
    script(f, [&](Animator& a) {
        a.setBodyPosition({0, 0.5f, -0.05f});
        a.setIKPosition(AvatarIKGoal::RightFoot, pedal);
        a.setIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
    });
    f.animator->evaluate(0.02f);
    EXPECT_LT(glm::length(f.bone("Hips").position() - Vector3(0, 0.5f, -0.05f)), 1e-5f);
    EXPECT_LT(glm::length(f.bone("RightFoot").position() - pedal), 0.001f);
}

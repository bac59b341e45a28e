#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace cc;

TEST(Bodies, FallAndRestOnGround) {
    Harness h;
    SceneObject* ground = SceneObject::create("ground");
    ground->addComponent<BoxCollider>()->setSize({50, 1, 50});
    ground->transform().setPosition({0, -0.5f, 0});
    SceneObject* ball = SceneObject::create("ball");
    ball->transform().setPosition({0, 5, 0});
    ball->addComponent<SphereCollider>();
    auto* rb = ball->addComponent<Rigidbody>();
    h.stepSeconds(3.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(Vec::magnitude(rb->velocity()), 0.05f);
}

// The garage car carries the same baby: it sits on each model's seat as the player steps
// through the models, hands on that model's wheel.
#include <gtest/gtest.h>

#include "content/CarCatalogue.h"
#include "content/CarDesigns.h"
#include "game/cars/CarMeshHandler.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

TEST(GarageDriverTest, TheBabyMovesToEachModelsSeatAndWheel) {
    Harness h;
    SceneObject* car = SceneObject::create("GarageCar");
    game::CarMeshHandler* handler = content::installCarCatalogue(car, true);
    ASSERT_TRUE(handler);
    h.step(3);
    auto* animator = SceneObject::find("Baby")->getComponent<Animator>();
    for (int model = 0; model < static_cast<int>(content::carDesigns().size()); ++model) {
        const auto& d = content::carDesigns()[static_cast<size_t>(model)];
        SCOPED_TRACE(d.name);
        const Vector3 hips = animator->getBoneTransform(HumanBodyBones::Hips)->transform().position();
        // The hips sit a little forward of the seat point, as the IK body point says.
        EXPECT_LT(glm::length(hips - car->transform().transformPoint(d.seat + Vector3(0, 0.02f, 0.1f))), 0.01f);
        const Transform* wheel = car->transform().find(std::string(d.name) + "/SteeringWheel");
        ASSERT_TRUE(wheel);
        EXPECT_LT(glm::length(animator->getBoneTransform(HumanBodyBones::RightHand)->transform().position() -
                              wheel->transformPoint({0.14f, -0.03f, -0.05f})),
                  0.01f);
        for (int i = 0; i < content::kPaintsPerCar; ++i) handler->NextCar();  // to the next model
        h.step(2);
    }
}

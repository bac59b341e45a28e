// The chase camera over real races: on every frame of a drive the camera must be above the
// sea, outside every solid thing, see the car and turn smoothly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/props/CarCamScript.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;

namespace {

bool ofCar(const Collider* c, const SceneObject& car) { return c->transform().isChildOf(car.transform()); }

}  // namespace

TEST(RaceCamera, StaysAboveTheSeaOutOfEverySolidAndInSightOfTheCarOverWholeDrives) {
    struct Drive {
        const char* what;
        int level;
        bool bot;              // the autopilot drives; otherwise gas and a right turn, then straight on
        bool wallBehindStart;  // a wall across the road 4 m behind the waiting car
    };
    for (const Drive& d : {Drive{"the bot round level 7", 7, true, false},
                           Drive{"the bot round level 12, a wall behind the start", 12, true, true},
                           Drive{"off the road, across the island and into the sea", 7, false, false},
                           Drive{"into the sea on level 12, a wall behind the start", 12, false, true}}) {
        SCOPED_TRACE(d.what);
        cc::test::RaceLevelRun r;
        Harness& h = r.h;
        if (d.bot) {
            ASSERT_TRUE(r.loadWithBot(d.level));
        } else {
            // Driven by hand no level is stored, as these drives have always run: the level
            // control plays the scene as level 0.
            Scenes::load(d.level + 2);
        }
        h.step();  // the level is built; its objects start on the next frame
        SceneObject* cam = SceneObject::find("FollowCamera");
        SceneObject* car = SceneObject::find("PlayerCar");
        SceneObject* sea = SceneObject::findWithTag("Water");
        ASSERT_TRUE(cam && car && sea);
        ASSERT_TRUE(cam->getComponent<game::CarCamScript>());
        if (d.wallBehindStart) {
            SceneObject* wall = SceneObject::create("Wall");
            wall->transform().setPosition(car->transform().transformPoint(Vector3(0, 2, -4)));
            wall->transform().setRotation(car->transform().rotation());
            wall->addComponent<BoxCollider>()->setSize(Vector3(30, 8, 0.5f));
        }
        h.step();
        if (!d.bot) {
            h.pressKey(KeyCode::UpArrow);
            h.pressKey(KeyCode::RightArrow);
        }
        const float seaLevel = sea->transform().position().y;
        Vector3 lastLook = cam->transform().forward();
        float lowest = 1e9f, lowestCar = 1e9f, sharpestTurn = 0.0f;
        int hidden = 0, inside = 0, respawns = 0;
        Vector3 lastCar = car->transform().position();
        for (int frame = 0; frame < 60 * 28 && !h.engine().quitRequested(); ++frame) {
            if (!d.bot && frame == 60 * 11) h.releaseKey(KeyCode::RightArrow);
            h.step();
            const Vector3 p = cam->transform().position();
            const Vector3 focus = car->transform().position() + Vector3(0, 1, 0);
            lowest = std::min(lowest, p.y - seaLevel);
            lowestCar = std::min(lowestCar, car->transform().position().y - seaLevel);
            for (Collider* c : Physics::overlapSphere(p, 0.2f, PhysicsWorld::LayerMaskAll, QueryTriggerInteraction::Ignore))
                if (!ofCar(c, *car)) ++inside;
            // Something solid between the lens and the car hides it from the player.
            for (const RaycastHit& hit : Physics::raycastAll(p, focus - p, glm::length(focus - p), kDefaultRaycastLayers,
                                                             QueryTriggerInteraction::Ignore))
                if (hit.collider && !ofCar(hit.collider, *car)) {
                    ++hidden;
                    break;
                }
            // A respawned car jumps; the camera cuts to it there, so that frame is no turn.
            const Vector3 look = cam->transform().forward();
            const bool jumped = glm::length(car->transform().position() - lastCar) > 3.0f;
            respawns += jumped ? 1 : 0;
            if (!jumped)
                sharpestTurn = std::max(sharpestTurn, glm::degrees(std::acos(std::clamp(glm::dot(look, lastLook), -1.0f, 1.0f))));
            lastLook = look;
            lastCar = car->transform().position();
        }
        if (!d.bot) {
            EXPECT_LT(lowestCar, 0.0f);  // the car did go into the sea
        }
        EXPECT_GE(lowest, 0.5f);
        EXPECT_EQ(inside, 0);
        EXPECT_EQ(hidden, 0);
        // Degrees in one frame: a car knocked backwards swings the camera round, eased, at most
        // rotationDamping x frame time of the half turn (9 degrees) in a frame.
        EXPECT_LT(sharpestTurn, 10.0f);
    }
}

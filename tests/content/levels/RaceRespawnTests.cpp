// Respawns in a built race scene on the real car: neither Reset's drop nor the sea pays out air
// time, points or seconds, and a real jump afterwards still does.
#include <gtest/gtest.h>

#include <string>

#include "content/LevelLayout.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "game/stunts/RaziVoduStuntManager.h"
#include "platform/engine/SceneObject.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

struct Race : test::RaceLevelRun {
    SceneObject* banner = nullptr;
    bool bannerSeen = false;

    explicit Race(int n) {
        open(n);
        if (auto* stunts = SceneObject::findObjectOfType<game::RaziVoduStuntManager>()) banner = stunts->StuntUI.get();
        runToRace(30);  // on its wheels
    }
    // Steps, watching the stunt banner.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            h.step();
            if (banner && banner->activeSelf()) bannerSeen = true;
        }
    }
    void teleport(const Vector3& p) {
        car->transform().setPosition(p);
        level->currentCar->velocity = Vector3(0.0f);
    }
};

}  // namespace

TEST(RaceRespawn, AResetDropAndASeaDiveScoreNothingButALaterJumpDoes) {
    for (const char* how : {"reset", "reset high", "sea"}) {
        for (int n : {1, 12}) {
            Race r(n);
            const std::string what = std::string(how) + " on level " + std::to_string(n);
            ASSERT_TRUE(r.banner) << what;
            const int points = r.level->Points;
            const float clock = r.level->GameTime;
            if (std::string(how) == "reset") {
                // Reset lifts the car, holds it a second and drops it back.
                r.level->ResetCar();
            } else if (std::string(how) == "reset high") {
                // Stuck up high (here: in the air), Reset's drop lasts well over a second.
                r.teleport(r.car->transform().position() + Vector3(0, 10.0f, 0));
                r.h.step();
                r.level->ResetCar();
            } else {
                // Off the shore, high enough that the fall alone lasts more than a second.
                const float offshore = 1.5f * content::loadLevelLayout(content::levelLayoutPath(n)).islandRx;
                r.teleport(Vector3(offshore, 8.0f, 0.0f));
            }
            r.run(5.0f);
            EXPECT_TRUE(r.level->currentCar->grounded) << what;
            EXPECT_TRUE(r.level->currentCar->canControl) << what;
            EXPECT_FALSE(r.bannerSeen) << what;
            EXPECT_EQ(r.level->Points, points) << what;
            EXPECT_FLOAT_EQ(r.level->airtime, 0.0f) << what;
            EXPECT_NEAR(r.level->GameTime, clock - 5.0f, 0.05f) << what << ": no second for the drop";

            // A real 1.4 s fall onto the island still counts: 20 points and a second.
            r.teleport(r.car->transform().position() + Vector3(0, 10.0f, 0));
            const float before = r.level->GameTime;
            r.run(3.0f);
            EXPECT_TRUE(r.bannerSeen) << what;
            EXPECT_EQ(r.level->Points, points + 20) << what;
            EXPECT_GT(r.level->airtime, 1.0f) << what;
            EXPECT_NEAR(r.level->GameTime, before - 3.0f + 1.0f, 0.05f) << what;
        }
    }
}

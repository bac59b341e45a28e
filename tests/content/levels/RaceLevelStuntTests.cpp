// Stunts off the real ramps of built race levels: the car, driven at a ramp with the gas held,
// flies long enough for the air bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "content/RaceLevelBuilder.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/pickups/DaveDevudiTextFeedBack.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/physics/Rigidbody.h"

using namespace cc;
using namespace cc::content;
using cc::game::DaveDevudiLevelControl;

namespace {

struct Jump {
    Harness h;
    DaveDevudiLevelControl* level = nullptr;
    SceneObject* car = nullptr;
    LevelLayout layout;

    Jump(int n, bool stabilised) : layout(loadLevelLayout(levelLayoutPath(n))) {
        Scenes::setBuildSettings(raceLevelScenes());
        Prefs::setInt("loadedlevel", n);
        Scenes::load(n + 2);
        h.step(2);
        level = SceneObject::find("Manager")->getComponent<DaveDevudiLevelControl>();
        car = SceneObject::find("PlayerCar");
        if (stabilised) level->SetMediumStabilisation();
        else level->SetNoStabilisation();
        level->StartGame();  // no need to sit through the countdown
        h.step(10);
    }
    // Puts the car `run` metres before the ramp, in its lane and facing it, and holds the gas
    // until it has landed and the stunt is scored.
    void driveAt(const LayoutRamp& r, float most) {
        const float run = most;
        const Quaternion facing = glm::angleAxis(glm::radians(r.at.heading), Vector3(0, 1, 0));
        const Vector3 start = Vector3(r.at.x, car->transform().position().y, r.at.z) - facing * Vector3(0, 0, run);
        car->transform().setPositionAndRotation(start, facing);
        if (auto* body = car->getComponent<Rigidbody>()) {
            body->setVelocity(Vector3(0.0f));
            body->setAngularVelocity(Vector3(0.0f));
        }
        level->currentCar->throttleInput = 1.0f;
        level->currentCar->steerInput = 0.0f;
        // The longest flight and where it began.
        float flight = 0.0f;
        Vector3 from(0.0f);
        for (int f = 0; f < 60 * 7; ++f) {
            const bool wasGrounded = level->currentCar->grounded;
            const Vector3 at = car->transform().position();
            h.step();
            if (auto* fb = SceneObject::find("Feedback")) banners.push_back(fb->getComponent<game::LevelText>()->text);
            if (level->currentCar->grounded) {
                flight = 0.0f;
                continue;
            }
            if (wasGrounded) from = at;
            flight += 1.0f / 60.0f;
            if (flight > longestFlight) longestFlight = flight, takeOff = from;
        }
        level->currentCar->throttleInput = 0.0f;
    }
    bool bannerSaid(const std::string& what) const {
        for (const std::string& b : banners)
            if (b.find(what) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> banners;
    float longestFlight = 0.0f;
    Vector3 takeOff{0.0f};
    int flying(const std::string& text) const {
        int n = 0;
        for (auto* f : SceneObject::findObjectsOfType<game::DaveDevudiTextFeedBack>(true))
            if (f->TextToType.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// Each jump ramp taken from a straight run with the gas held, as a player would: the car flies
// for more than a second (the "Air" banner, its points and the level's air time) off the
// ramps of at least five levels.
TEST(RaceLevelStunts, JumpRampsGiveMoreThanASecondOfAirOnFiveLevels) {
    int levels = 0;
    std::string tried;
    for (int n = 3; n <= 20 && levels < 5; ++n) {
        const LevelLayout layout = loadLevelLayout(levelLayoutPath(n));
        // The level's first jump ramp.
        for (const LayoutRamp& r : layout.ramps) {
            if (r.kicker) continue;
            Jump j(n, true);
            const int points = j.level->Points;
            j.driveAt(r, 45.0f);
            // The flight began at the ramp's lip, not anywhere else on the way.
            const Vector3 lip = Vector3(r.at.x, 0, r.at.z) +
                                glm::angleAxis(glm::radians(r.at.heading), Vector3(0, 1, 0)) * Vector3(0, 0, r.length * 0.5f);
            const bool offTheRamp = glm::length(Vector3(j.takeOff.x - lip.x, 0, j.takeOff.z - lip.z)) < 4.0f;
            const bool flew = offTheRamp && j.longestFlight > 1.0f && j.bannerSaid("Air") && j.level->Points - points >= 20;
            tried += " " + std::to_string(n) + (flew ? "+" : "-");
            if (flew) ++levels;
            break;
        }
    }
    EXPECT_EQ(levels, 5) << "levels tried (+ flew):" << tried;
}

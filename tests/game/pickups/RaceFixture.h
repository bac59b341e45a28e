#pragma once
// A small race in code for the pickup and stunt tests: the level controller on "Manager" with
// its display anchors, a checkpoint list with the track end, a physics ground, and the player
// car (body, box collider, coin manager, magnet, arrow) on a headless engine.
#include <functional>
#include <string>
#include <vector>

#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/pickups/CoinMagnet.h"
#include "game/pickups/DaveDevudiCoinManager.h"
#include "game/pickups/WayPointManager.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"

namespace cc {
class Rigidbody;
}

namespace cc::game::testing {

// The car's readings from the physics: grounded as the vehicle controller reports it, or, on a
// plain body, while a short ray down from the body meets something solid; the speed of the
// body. A test may hold `grounded` itself instead.
class ProbeCar : public RaceCar {
public:
    bool probe = true;
    float probeLength = 0.7f;
    void onFixedUpdate() override;
};

struct RaceFixture {
    struct Options {
        bool dynamicCar = false;  // a falling, bouncing body instead of one moved by the test
        bool realCar = false;     // the vehicle package's car on wheels (implies dynamic)
        double frameTime = 1.0 / 60.0;
    };
    RaceFixture();
    explicit RaceFixture(Options o);

    // Everything that has to exist before the first frame; then the first frame runs.
    void build();
    std::function<void(SceneObject& car)> equipCar;

    void startRace();  // past the mode window and the countdown
    // A trigger volume with a box collider.
    SceneObject* volume(const std::string& name, const std::string& tag, const Vector3& at,
                        const Vector3& size = Vector3(2, 2, 2), SceneObject* parent = nullptr);
    // Puts the (kinematic) car there and runs two frames, so contacts are reported.
    void driveTo(const Vector3& at);
    // Texts of the flying texts alive now, oldest first, and the anchor each flies to.
    std::vector<std::string> flyingTexts() const;
    std::vector<std::string> flyingTargets() const;

    Options opt;
    Harness h;
    DaveDevudiLevelControl* level = nullptr;
    SceneObject* carObj = nullptr;
    ProbeCar* car = nullptr;
    Rigidbody* body = nullptr;
    DaveDevudiCoinManager* coins = nullptr;
    CoinMagnet* magnet = nullptr;
    WayPointManager* waypoints = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* checkpointRoot = nullptr;
    SceneObject* trackEnd = nullptr;
    std::vector<SceneObject*> checkpoints;
    LevelText *coinText = nullptr, *pointText = nullptr, *timeText = nullptr;
    SceneObject *timeTarget = nullptr, *coinTarget = nullptr, *pointsTarget = nullptr, *specialTarget = nullptr;
    SceneObject* effectTemplate = nullptr;
    SceneObject* splashTemplate = nullptr;
};

}  // namespace cc::game::testing

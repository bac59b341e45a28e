#pragma once
// The pickup and stunt objects of the race levels, the player car's pickup and stunt parts, and
// the per-level pickup layouts (content/levels/pickups/levelNN.txt, described in the README
// there).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc {
class SceneObject;
}

namespace cc::content {

struct PickupPlace {
    std::string kind;  // clock, boostpad, speedpad, helmet, magnet, beachball, silverwheel,
                       // snowman, boostzone, water, catapult
    float x = 0, z = 0, heading = 0;
    float sizeX = 6, sizeZ = 6;  // water volumes
};

struct PickupLayout {
    std::string file;
    std::vector<PickupPlace> items;
    int skippedLines = 0;
};

// Reads a pickup layout; a line that cannot be read is skipped with a warning naming the file
// and the line.
PickupLayout parsePickupLayout(const std::string& text, const std::string& file);
std::string pickupLayoutPath(int level);

// One object each, standing on the ground at `at` (y is the ground height).
// A coin: a slowly turning trigger tagged "Coin" on the default layer, so the car's coin manager
// counts it and a magnet's sphere cast finds it.
SceneObject* makeCoin(const std::string& name, const Vector3& at);
SceneObject* makeClock(const Vector3& at);
SceneObject* makeBoostPad(const Vector3& at, float heading);
SceneObject* makeSpeedPad(const Vector3& at, float heading);
SceneObject* makeHelmet(const Vector3& at);
SceneObject* makeMagnet(const Vector3& at);
SceneObject* makeBeachBall(const Vector3& at);
SceneObject* makeSilverWheel(const Vector3& at);
SceneObject* makeSnowman(const Vector3& at);
SceneObject* makeBoostVolume(const Vector3& at, float heading);
SceneObject* makeWaterVolume(const Vector3& at, float sizeX, float sizeZ);
SceneObject* makeCatapultVolume(const Vector3& at, float heading);
// Builds the kind named in `p`; null (and a warning) for an unknown kind.
SceneObject* makePickup(const PickupPlace& p, float groundY = 0.0f);

// Car parts: the arrow over the car that points at the next checkpoint, the stunt banner on the
// level canvas ("StuntUI" with its "Feedback" text), and the boost bar (a `CarBoostSys` on the
// car with its bar, speed text and flames; such a car boosts from the bar, not from pads).
SceneObject* makeDirectionArrow(SceneObject& car);
SceneObject* makeStuntBanner(SceneObject& canvas);
// With `padsToo` the pads and boost volumes keep boosting the car beside its bar. A car that
// has a bar keeps it (only the pads' part follows `padsToo`).
SceneObject* makeBoostBar(SceneObject& car, SceneObject& canvas, bool padsToo = false);

struct PlacedPickups {
    int placed = 0;
    int skipped = 0;
};

// Equips the player car (pickup, magnet, boost, flip and hit handling; a kinematic body and a
// box collider when it has no body yet), gives the checkpoints and the track end their trigger
// volumes and the "CheckpointManager" its list, adds the stunt manager with its banner, and
// places level N's pickups. `manager` carries the level controller; `canvas` is the level screen.
PlacedPickups placePickups(int level, SceneObject& car, SceneObject& manager, SceneObject& canvas);

// Points given for stunts (air time, tricks, hits) in the running level so far.
int stuntPoints();
// The part of them earned in the air: air time and rotation tricks.
int airPoints();

}  // namespace cc::content

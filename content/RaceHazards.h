#pragma once
// The hazards of a race level: the layout's hazard statements become mines, totems, item
// boxes, wrecks and breakable props on the road (each placed on the nearest stretch of road,
// keeping its offset from the middle inside the road; a totem at the road's edge, on the side
// the layout puts it), the track's catapult pieces get their
// arm, animator and launch, the layout's crates break when hit, and the player's wheels crush
// wrecks. Mines throw harder on later levels.
#include "content/LevelLayout.h"
#include "platform/core/Math.h"

namespace cc {
class SceneObject;
}

namespace cc::content {

struct RaceLevelWorld;

void placeHazards(const LevelLayout& layout, const RaceLevelWorld& world, SceneObject& car);

// The prefabs, on their own (tests place them where they need them). `at` is on the ground.
SceneObject* makeMine(const Vector3& at, int level);
SceneObject* makeTotem(const Vector3& at, float heading);
SceneObject* makeItemBox(const Vector3& at);
SceneObject* makeWreck(const Vector3& at, float heading);
SceneObject* makeBreakable(const Vector3& at, float heading);
// A catapult on a track piece: arm, animator and launch; its volume (when given) pumps it.
void makeCatapult(SceneObject& piece, SceneObject* volume);
// The wheels of the car crush wrecks.
void equipWreckDamage(SceneObject& car);
// A prop with a mesh bursts into its triangles when the car hits it.
void makeBreakOnHit(SceneObject& prop);

}  // namespace cc::content

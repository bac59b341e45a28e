#pragma once
// The world of a race level, built from its layout: sun and sky, the sea with its floor, the
// island, the road slabs and the corner path the bots follow, ramps, track pieces, props, the
// spawn point, the checkpoints and the track end. With the physics package the ground, road,
// ramps and sea get their colliders; without it the world is only scenery.
#include <memory>

#include "content/LevelLayout.h"

namespace cc {
class Material;
class SceneObject;
}  // namespace cc

namespace cc::content {

struct IslandSurfaces;

// What the rest of the level needs from the world: the shared materials the level controller
// tints from the theme, and where the car starts.
struct RaceLevelWorld {
    std::shared_ptr<Material> island, track, spin, catapult, pillar, crate, water, sky;
    SceneObject* spawn = nullptr;
    std::shared_ptr<const IslandSurfaces> ground;  // heights of the island's surfaces
};

RaceLevelWorld buildRaceLevelWorld(const LevelLayout& layout);

}  // namespace cc::content

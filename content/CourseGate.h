#pragma once
// The look of a checkpoint or the track end: two posts beside the road and a banner across the
// top, so a child sees a gate to drive through. The look has no colliders (no car meets it and
// the bot's line stays as it is); the gate's own trigger is sized from its pane, which stays
// on it but is no longer drawn.
#include <memory>

#include "platform/core/Math.h"

namespace cc {
class Material;
class Mesh;
class SceneObject;
}  // namespace cc

namespace cc::content {

struct IslandSurfaces;
struct RoadShape;

// The pane a gate's trigger is sized from: as wide as the track, 4 m high, centred on the gate.
std::shared_ptr<Mesh> gatePane(float trackWidth);
struct GateMaterials {
    std::shared_ptr<Material> post, banner, checkered;
};
// One set for all of a level's gates.
GateMaterials gateMaterials();
// Adds the posts (standing on the ground clear of the road and its kerbs) and the banner to
// `gate`, already placed and turned; the track end's banner is checkered.
void addGateLook(SceneObject& gate, const RoadShape& road, const IslandSurfaces& ground, const GateMaterials& mats,
                 bool finish);

}  // namespace cc::content

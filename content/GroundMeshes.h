#pragma once
// The meshes a race level draws for its ground, shaped so the software rasteriser spends no
// work on what nobody sees: the sea has a hole where the island stands above the water. What a
// player sees and what the car drives on are unchanged: the sea still reaches under the
// island's shore (so the beach meets moving water all round), and colliders are built apart
// from these meshes.
#include <memory>

namespace cc {
class Mesh;
}

namespace cc::content {

class IslandGround;

// The sea as a flat square of side `size` centred on the origin (its UVs those of a plane that
// size, so its picture lies as before), without the part where the island's surface `seen`
// stands at least `clearance` above `seaLevel`. The hole follows the island's shore as seen
// from its centre; an island that leaves no room for one (none above water, or water at its
// centre) gets the whole square.
std::shared_ptr<Mesh> seaAroundIsland(float size, float seaLevel, const IslandGround& seen, float clearance);

}  // namespace cc::content

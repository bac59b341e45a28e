#pragma once
// The meshes a race level draws for its ground, shaped so the software rasteriser spends no
// work on what nobody sees: the sea has a hole where the island stands above the water, the
// island is cut away under the road (which lies on it) and under the sea, and it is drawn in
// square pieces, so the camera's culling drops those out of view before their vertices are
// shaded. What a player sees and what the car drives on are unchanged: the sea still reaches
// under the island's shore (so the beach meets moving water all round), the island's surface,
// light and picture are the same wherever it shows, and colliders are built apart from these
// meshes.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace cc {
class Mesh;
}

namespace cc::content {

class IslandGround;
struct RoadShape;

// The sea as a flat square of side `size` centred on the origin (its UVs those of a plane that
// size, so its picture lies as before), without the part where the island's surface `seen`
// stands at least `clearance` above `seaLevel`. The hole follows the island's shore as seen
// from its centre; an island that leaves no room for one (none above water, or water at its
// centre) gets the whole square.
std::shared_ptr<Mesh> seaAroundIsland(float size, float seaLevel, const IslandGround& seen, float clearance);

// The island mesh (placed in the world by `toWorld`, a scale and a move) without the ground
// that lies under the road's surface and without the triangles wholly below `hiddenBelow` (a
// world height under the opaque sea), split into `perSide` x `perSide` pieces by where their
// triangles lie. The pieces keep the island's own space; where a triangle is cut, the new
// corners lie on it and take its normals, UVs and tangents as they were there. Pieces left
// empty are not returned.
std::vector<std::shared_ptr<Mesh>> islandPieces(const Mesh& island, const Matrix4& toWorld, const RoadShape& road,
                                                float hiddenBelow, int perSide);

}  // namespace cc::content

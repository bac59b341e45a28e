#pragma once
// The road of a race level: a ribbon along the track loop with rounded corners, lying flush on
// the island's ground (or raised where the layout lifts a corner), with a striped kerb on each
// side that slopes down into the ground, so a car that leaves the road drives back on. Jump
// ramps rise from the ground the wheels roll on, with sloped sides and back.
//
// The road itself is only seen: it lies a few centimetres above the island's collision surface,
// which the wheels touch (one continuous ground, so a road never traps a car and a sweep along
// it meets nothing). The ground is known from the island's triangles in world space, with or
// without the physics package.
#include <memory>
#include <vector>

#include "content/LevelLayout.h"
#include "platform/core/Math.h"

namespace cc {
class Mesh;
}

namespace cc::content {

// Heights of the island's collision surface, looked up by ground position.
class IslandGround {
public:
    IslandGround() = default;
    IslandGround(std::vector<Vector3> worldVertices, const std::vector<int>& triangles);
    // The highest surface point under (x, z), or `fallback` off the island.
    float heightAt(float x, float z, float fallback = 0.0f) const;

private:
    struct Triangle {
        Vector3 a, b, c;
        float minX, maxX, minZ, maxZ;
    };
    // Triangles filed in a coarse grid over the island, so a lookup tests a handful.
    std::vector<Triangle> triangles_;
    std::vector<std::vector<int>> cells_;
    float x0_ = 0, z0_ = 0, cell_ = 1;
    int nx_ = 0, nz_ = 0;
};

// One cross-section of the road: centre on the surface, the direction of travel and the right.
struct RoadSample {
    Vector3 centre;
    Vector3 forward, right;  // horizontal unit vectors
    bool inCorner = false;   // on a corner's arc
};

struct RoadShape {
    std::vector<RoadSample> samples;  // in driving order, closed (the last joins the first)
    float halfWidth = 5;
    float kerbWidth = 1;
};

// Kerb width beside the road, metres.
constexpr float kRoadKerb = 1.2f;
// How far the road lies above the ground it covers.
constexpr float kRoadLift = 0.05f;
// The track material's render queue: the road and its ramps are drawn before the rest of the
// level's solid geometry, the island it lies on above all. The island's ground shading is the
// costliest in the picture, and the depth test then spares it under the road (nearly half the
// screen at the chase camera); which of the two is nearer the camera no longer decides that.
constexpr int kTrackRenderQueue = 1999;

// The island as the wheels feel it (its collision surface) and as the eye sees it (its render
// mesh, finer): the road lies above both, and its kerbs reach below both.
struct IslandSurfaces {
    IslandGround solid, seen;
    float top(float x, float z, float fallback) const;
    float bottom(float x, float z, float fallback) const;
};

// The rounded centreline of the layout's loop on the ground.
RoadShape roadShape(const LevelLayout& layout, const IslandSurfaces& ground);
// The ribbon mesh (road in colour 1, kerb stripes in colours 2 and 3 of the track material).
std::shared_ptr<Mesh> roadMesh(const RoadShape& road, const IslandSurfaces& ground);
// A ramp in its own space, standing on the ground at y = 0 and facing +z. Its lip, `height` up,
// lies `length` / 2 ahead of the origin. A jump ramp keeps the slope of `height` over `length`
// up to the lip and bends up to it from the ground over a toe in front; a kicker curls up along
// a circle that starts flat. Behind the lip it stays level for a car's length, then slopes down
// to the road; its sides slope down from a running surface a little narrower than `width`, so
// no face of it is a wall and no crest holds a car on its belly.
struct RampShape {
    // Along z: where it leaves the ground, the lip, the end of the level top, where it meets
    // the ground again.
    float front = 0, lip = 0, plateau = 0, back = 0;
    float top = 0;  // half width of the running surface
    float height = 0;
    float flankDegrees = 30;  // the sides' slope
    bool kicker = false;
    // Height of the running surface at z (below the ground outside the ramp).
    float surface(float z) const;
    // Half width where the sides meet the ground at z.
    float footprint(float z) const;
};
RampShape rampShape(float width, float length, float height, bool kicker = false);
// The ramp's mesh, in the track material's colours: the running surface in bands, the sides
// striped like kerbs.
std::shared_ptr<Mesh> rampMesh(float width, float length, float height, bool kicker = false);

}  // namespace cc::content

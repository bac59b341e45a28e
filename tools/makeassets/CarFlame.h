#pragma once
// The exhaust flame the race cars show behind their pipes: a mesh of nested rounded cones and the
// picture that colours them. The flame is drawn unlit and see-through, so its colours are the
// picture's: each cone ("shell") reads one column, from the pipe's mouth (bottom row) to its
// tip (top row).
#include <memory>

#include "tools/makeassets/Raster.h"

namespace cc {
class Mesh;
}

namespace cc::makeassets {

// One metre long behind the origin (-Z), as wide at the origin as an exhaust pipe, one sub-mesh;
// its UVs pick each shell's column (u) and how far along the flame a vertex is (v, 0 at the mouth).
std::shared_ptr<Mesh> carFlameMesh();
// The shells' colours: hot white-yellow at the mouth through orange to red, fading out at the tip.
Image carFlamePicture();

}  // namespace cc::makeassets

#pragma once
// The car models of the catalogue (in its model order) and the wheel they share.
#include <memory>

namespace cc {
class Mesh;
}

namespace cc::makeassets {

// Sub-meshes: 0 paint, 1 trim in vertex colours, 2 glass. nullptr for a model that is not there.
std::shared_ptr<Mesh> carModelMesh(int model);
// Radius 1 and width 1 about the X axle, one sub-mesh in vertex colours.
std::shared_ptr<Mesh> carWheelMesh();

}  // namespace cc::makeassets

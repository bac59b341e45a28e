#pragma once
// The car models of the catalogue (in its model order) and the wheel they share.
#include <memory>

#include "content/CarDesigns.h"

namespace cc {
class Mesh;
}

namespace cc::makeassets {

using content::CarDetail;

// Sub-meshes: 0 paint, 1 trim in vertex colours, 2 glass. nullptr for a model that is not there.
std::shared_ptr<Mesh> carModelMesh(int model, CarDetail detail = CarDetail::Garage);
// Radius 1 and width 1 about the X axle, one sub-mesh in vertex colours.
std::shared_ptr<Mesh> carWheelMesh(CarDetail detail = CarDetail::Garage);

}  // namespace cc::makeassets

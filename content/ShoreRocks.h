#pragma once
// Rocks along a race island's beach in the look of its theme: sandstone on the sand islands,
// dark basalt on the asphalt ones, mossy boulders on the jungle ones, blue ice blocks on the ice
// ones and snow-capped grey in winter. They make the four themes tell apart at a glance; the
// race world places them (clear of the road, solid) along the waterline.
#include <memory>

#include "platform/core/Math.h"

namespace cc {
class Mesh;
}

namespace cc::content {

struct ShoreRockLook {
    Color colour;
    float height;  // of a rock about 1 m across: low slabs of ice, tall boulders
};

ShoreRockLook shoreRockLook(int level, bool snow);
// A lumpy rock about 1 m across standing on y = 0, different for every seed.
std::shared_ptr<Mesh> shoreRockMesh(int seed, float height);

}  // namespace cc::content

#pragma once
// One island palette: three track colours, the ambient light and the fog colour.
#include <vector>

#include "platform/core/Math.h"

namespace cc::game {

struct RaziVoduColorPal {
    std::vector<Color> ColorSet;
};

}  // namespace cc::game

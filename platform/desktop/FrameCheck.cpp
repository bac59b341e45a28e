#include "platform/desktop/FrameCheck.h"

namespace cc {

float drawnShare(const std::vector<uint8_t>& rgba) {
    // Dithering and the driver's clear can leave a channel a few steps above zero.
    constexpr uint8_t kNearBlack = 16;
    const size_t pixels = rgba.size() / 4;
    if (pixels == 0) return 0.0f;
    size_t drawn = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] > kNearBlack || rgba[i + 1] > kNearBlack || rgba[i + 2] > kNearBlack) ++drawn;
    return static_cast<float>(drawn) / static_cast<float>(pixels);
}

}  // namespace cc

#pragma once
// What a player sees of a read-back frame, for start-up measurements: whether anything was
// drawn at all, or the window still shows the black of a frame nobody painted.
#include <cstdint>
#include <vector>

namespace cc {

// Share (0..1) of the pixels of an RGBA8 frame with a colour channel above near-black.
float drawnShare(const std::vector<uint8_t>& rgba);

// A frame reads as black when less than half a percent of it is drawn: a window that shows only
// a few stray pixels still looks black to a player.
inline bool looksBlack(const std::vector<uint8_t>& rgba) { return drawnShare(rgba) < 0.005f; }

}  // namespace cc

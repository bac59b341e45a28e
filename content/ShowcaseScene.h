#pragma once

namespace cc::content {

// A small island scene that shows the renderer at work: splatted ground under fog, a coloured
// ring track, palms, textured cars with exhaust smoke, spinning coins, a sparkle fountain,
// crates casting sun shadows, transparent water, and a 2D overlay with a shadow button.
void buildShowcaseScene();

}  // namespace cc::content

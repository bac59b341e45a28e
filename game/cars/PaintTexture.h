#pragma once
// Loads a paint texture by resource path for the car's renderers. A missing texture gives
// nullptr after one warning from the caller's logger (the material keeps its default look).
#include <memory>
#include <string>

namespace cc {
class Logger;
class Texture2D;
}  // namespace cc

namespace cc::game {

std::shared_ptr<Texture2D> loadPaintTexture(const std::string& path, const Logger& log);

}  // namespace cc::game

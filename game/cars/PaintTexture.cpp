/*
 * Checks that a paint image exists before loading it, so a missing file and an unreadable one get
 * different warnings. Either way the caller receives nullptr and must expect it.
 */
#include "game/cars/PaintTexture.h"

#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/render/Texture2D.h"

namespace cc::game {

std::shared_ptr<Texture2D> loadPaintTexture(const std::string& path, const Logger& log) {
    if (path.empty() || !Assets::exists(path, {".png", ".jpg"})) {
        log.warning("paint texture \"" + path + "\" not found, keeping the default look");
        return nullptr;
    }
    auto tex = Assets::load<Texture2D>(path);
    if (!tex) log.warning("paint texture \"" + path + "\" could not be read, keeping the default look");
    return tex;
}

}  // namespace cc::game

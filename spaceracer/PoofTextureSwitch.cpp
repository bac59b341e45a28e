/*
 * Puts the chosen picture on poofmat as its main texture and records the index in ID; without a
 * material neither changes.
 */
#include "spaceracer/PoofTextureSwitch.h"

#include "platform/render/Material.h"

namespace cc::spaceracer {

void PoofTextureSwitch::SetTexture(int id) {
    if (!poofmat || id < 0 || id >= static_cast<int>(PoofTextures.size())) return;
    ID = id;
    poofmat->setMainTexture(PoofTextures[static_cast<size_t>(id)]);
}

}  // namespace cc::spaceracer

#pragma once
// On the crash puff template: picks the puff's picture by index (the player's `currtenttype`).
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {
class Material;
class Texture2D;
}  // namespace cc

namespace cc::spaceracer {

class PoofTextureSwitch : public Component {
public:
    std::vector<std::shared_ptr<Texture2D>> PoofTextures;
    int ID = 0;
    std::shared_ptr<Material> poofmat;

    // An index outside the list keeps the current picture.
    void SetTexture(int id);
};

}  // namespace cc::spaceracer

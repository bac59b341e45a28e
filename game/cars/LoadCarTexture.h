#pragma once
// Another renderer that wears the chosen paint: at start it puts the stored "carpaint" texture
// on the main texture of its shared material.
#include "platform/engine/Component.h"

namespace cc {
class MeshRenderer;
}

namespace cc::game {

class LoadCarTexture : public Component {
public:
    Ref<MeshRenderer> renderer;  // this object's renderer when unset

    void onStart() override;
};

}  // namespace cc::game

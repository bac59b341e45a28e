#pragma once
// Another renderer that wears the chosen paint: at start it puts the stored "carpaint" texture
// on the "_Main" texture of its shader of its shared material.
#include "platform/engine/Component.h"

namespace cc {
class MeshRenderer;
}

namespace cc::game {

class LoadCarPaint : public Component {
public:
    Ref<MeshRenderer> renderer;  // this object's renderer when unset

    void onStart() override;
};

}  // namespace cc::game

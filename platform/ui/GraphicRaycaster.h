#pragma once
// Lets the event system hit the graphics of the canvas it sits on. Switching it off makes the
// canvas deaf to touches while it still draws.
#include "platform/engine/Component.h"

namespace cc::ui {

class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;
};

}  // namespace cc::ui

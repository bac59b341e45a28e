#pragma once
// A 0..1 slider of the level screen (tilt sensitivity).
#include "platform/engine/Component.h"

namespace cc::game {

class LevelSlider : public Component {
public:
    float value = 0.5f;
};

}  // namespace cc::game

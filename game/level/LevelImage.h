#pragma once
// An image of the level screen: tint, radial fill (timer rings) and the sprite name.
#include <string>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::game {

class LevelImage : public Component {
public:
    Color color{1, 1, 1, 1};
    float fillAmount = 1.0f;
    std::string sprite;
};

}  // namespace cc::game

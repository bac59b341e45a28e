#pragma once
// A text line of the level screen (clock, coins, points, countdown, messages). It keeps the
// string and colour the level logic sets, so the logic runs the same with or without a
// toolkit drawing it.
#include <string>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc::game {

class LevelText : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
};

}  // namespace cc::game

#pragma once
// The look of a button in a choice of a few (the steering mode in the garage and in the race's
// pause menu): the chosen one deep green, dark enough that its white caption reads; the others
// a faint white. One place, so every such choice looks the same.
#include "platform/core/Math.h"

namespace cc::ui {

inline Color choiceTint(bool chosen) {
    return chosen ? Color(0.15f, 0.55f, 0.2f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 0.4f);
}

}  // namespace cc::ui

#pragma once
// The screens of the hover race: main menu, pause, restart with the run's results, store with
// skins and the credit multiplier, the HUD, the info pop-up and the full-screen cover.
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace cc {
class Texture2D;
}
namespace cc::ui {
class Text;
}

namespace cc::content {

struct HoverRaceUi {
    Ref<ui::Text> continueText;  // label of the continue button
};

// `pictures` by power-up picture id (index 0 unused).
HoverRaceUi buildHoverRaceUi(const std::vector<std::shared_ptr<Texture2D>>& pictures);

}  // namespace cc::content

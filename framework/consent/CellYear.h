#pragma once
// One entry of the age gate's birth-year list. Tapping it selects the year: it is stored as the
// tapped year ("VMmyAgeSelection", not yet a decision), it alone turns blue, and the play
// button appears.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class Image;
class Text;
}  // namespace cc::ui

namespace cc::VelmoraAge {

class CellYear : public Component {
public:
    int year = 0;
    Ref<ui::Text> text;
    Ref<ui::Image> image;

    void OnClick();
    // Answers the button on its own object (every copy of the entry template its own).
    void onCreate() override;
};

}  // namespace cc::VelmoraAge

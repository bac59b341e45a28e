#pragma once
// Colour tags in a text, as rich text writes them: <color=#rrggbb>, <color=#rrggbbaa> or
// <color=name> ... </color> (nested tags stack), with <b>, </b>, <i> and </i> taken out and
// ignored. Anything else that looks like a tag is text.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace cc::ui {

struct TextMarkup {
    std::vector<uint32_t> text;  // the code points that are shown
    std::vector<int> colourOf;   // per shown code point: an index into colours, -1 for none
    std::vector<Color> colours;
};

TextMarkup takeMarkup(const std::vector<uint32_t>& codepoints);

}  // namespace cc::ui

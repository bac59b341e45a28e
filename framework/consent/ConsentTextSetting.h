#pragma once
// Puts a table text into a text element (a missing element is skipped), as the element shows
// it: without the colour tags, which our text elements do not draw.
#include <string>

#include "framework/consent/ConsentTexts.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace cc::consent {

inline void setText(const Ref<ui::Text>& element, const std::string& text) {
    if (element) element->text = displayText(text);
}

}  // namespace cc::consent

#pragma once
// Puts a table text into a text element (a missing element is skipped): with its colour tags
// where the element draws them (supportRichText), else without them.
#include <string>

#include "framework/consent/ConsentTexts.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace cc::consent {

inline void setText(const Ref<ui::Text>& element, const std::string& text) {
    if (element) element->text = element->supportRichText ? text : displayText(text);
}

}  // namespace cc::consent

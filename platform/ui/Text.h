#pragma once
// A text element: UTF-8 text in the default font and its fallback chain (or a given font),
// shaped and laid out in the element's rect with alignment, wrapping, optional colour tags and
// optional best fit.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace cc::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    std::string text;
    std::shared_ptr<Font> font;  // null: DejaVu Sans
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // Colour tags in the text (see TextSettings::richText); off: the text shows as written.
    bool supportRichText = false;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The layout in the element's current rect, in canvas units (y down from the top-left).
    TextLayoutResult layout() const;
    // The font size used: fontSize, or the best fit.
    int effectiveFontSize(float boxWidth, float boxHeight) const;
    void populate(const DrawContext& ctx) const override;

private:
    TextSettings settings(int pixelSize) const;
    // The last drawn layout, reused while nothing it depends on changes.
    struct Cache {
        std::string text;
        TextSettings settings;
        float width = -1, height = -1;
        TextLayoutResult result;
    };
    mutable Cache cache_;
};

}  // namespace cc::ui

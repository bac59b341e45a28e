#pragma once
// Looks of immediate-mode controls: a background picture and text colour per state, font,
// size, alignment and wrapping; the skin holds the default style of each control. GUIContent
// is what a control shows: text, a picture, or both.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/TextLayout.h"

namespace cc {
class Texture2D;
}

namespace cc::ui {

struct GUIStyleState {
    std::shared_ptr<Texture2D> background;  // null: no background
    Color textColor = Color::black();
};

class GUIStyle {
public:
    GUIStyleState normal;
    GUIStyleState active;  // while pressed; an empty background falls back to normal
    std::shared_ptr<Font> font;  // null: the skin's font
    int fontSize = 0;            // 0: the skin's default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = false;  // colour tags in the text (see TextSettings::richText)

    // A style that draws nothing but its text (black, upper left).
    static const GUIStyle& none();
};

class GUISkin {
public:
    GUISkin();
    std::shared_ptr<Font> font;  // null: DejaVu Sans
    int defaultFontSize = 14;
    GUIStyle box, button, label, textField, textArea;
};

struct GUIContent {
    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
    GUIContent(const char* t) : text(t ? t : "") {}
    GUIContent(std::shared_ptr<Texture2D> img) : image(std::move(img)) {}
    GUIContent(std::string t, std::shared_ptr<Texture2D> img) : text(std::move(t)), image(std::move(img)) {}
    std::string text;
    std::shared_ptr<Texture2D> image;
    std::string tooltip;
};

}  // namespace cc::ui

#pragma once
// Lays a UTF-8 text out in a box: every paragraph shaped (TextShaper: direction, fallback
// fonts, HarfBuzz), lines broken at newlines and, with wrapping, where the language allows a
// break (at spaces, and between words of Chinese, Japanese and Thai, which have none; a word
// longer than the line is cut between characters), then aligned. Shared by the retained Text
// element and the immediate-mode labels.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Font.h"

namespace cc::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    Font* font = nullptr;  // null: the default font
    int pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;  // drop lines that do not fit the box height
    float lineSpacing = 1.0f;
    // Markup in the text: <color=#rrggbb[aa]> or <color=name> ... </color> colours the words
    // between; <b>, </b>, <i> and </i> are taken out (the face stays as it is). A tag that is
    // not one of these shows as written.
    bool richText = false;
};

// One shaped glyph where it is drawn. Blanks are listed too, without a texture.
struct PlacedGlyph {
    Rect box;  // pixels relative to the box's top-left corner, y down
    Vector2 uvMin{0}, uvMax{0};
    std::shared_ptr<Texture2D> texture;  // the atlas page; null: nothing to draw
    const Font* font = nullptr;          // the face of the fallback chain that drew it
    uint32_t glyphId = 0;                // as shaped: 0 is the face's missing-glyph box
    size_t cluster = 0;                  // the code point of the shown text it starts drawing
    bool coloured = false;               // inside a colour tag: drawn in `color`, not the text's colour
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<std::string> lines;  // the text of each laid-out line
    std::string shown;               // the whole text as shown: without its markup
    float width = 0;   // widest line
    float height = 0;  // lines times line height
};

std::vector<uint32_t> decodeUtf8(const std::string& text);
TextLayoutResult layoutText(const std::string& text, const TextSettings& settings, float boxWidth, float boxHeight);
// The largest pixel size from minSize to maxSize at which the whole text fits the box (no line
// wider than it, none below its bottom); minSize when none does. `settings.pixelSize` is ignored.
int bestFitPixelSize(const std::string& text, TextSettings settings, float boxWidth, float boxHeight, int minSize,
                     int maxSize);

// Layouts of texts that are drawn again and again unchanged (immediate-mode labels are laid
// out on every pass). Each entry keeps its font alive, so a key never meets another font at a
// reused address. Past kCapacity entries the cache starts over.
class TextLayoutCache {
public:
    static constexpr size_t kCapacity = 512;
    // `font` is the font settings.font points to.
    const TextLayoutResult& layout(const std::string& text, const TextSettings& settings, float boxWidth, float boxHeight,
                                   const std::shared_ptr<Font>& font);

private:
    struct Entry {
        std::shared_ptr<Font> font;
        TextLayoutResult result;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace cc::ui

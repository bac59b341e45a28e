#pragma once
// Shapes one paragraph (text without newlines) for layout: FriBidi resolves the writing
// direction of every character (Hebrew and Arabic run right to left inside a left-to-right
// line and the other way round), the text is cut into runs of one direction, script and font
// (each grapheme cluster takes the first font of the fallback chain that has all its
// characters), and HarfBuzz shapes each run (Devanagari conjuncts and vowel signs, Thai marks,
// stacked Vietnamese accents, Arabic joining). ICU marks where a line may break, which for
// Chinese, Japanese and Thai is between words found without spaces.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cc::ui {

class Font;

struct ShapedGlyph {
    Font* font = nullptr;
    uint32_t glyphId = 0;  // 0: the font's missing-glyph box
    uint32_t cluster = 0;  // index of the first code point it draws
    float advance = 0, xOffset = 0, yOffset = 0;  // pixels; y up
};

struct ShapedRun {
    size_t from = 0, to = 0;  // code point range
    int level = 0;            // bidi embedding level: odd runs right to left
    std::vector<ShapedGlyph> glyphs;  // in drawing order (a right-to-left run comes reversed)
};

struct ShapedParagraph {
    std::vector<ShapedRun> runs;  // in reading order
    std::vector<float> advance;   // per code point: the advance of the glyphs of its cluster
    std::vector<uint8_t> breakBefore;   // per code point: a line may start here
    std::vector<uint8_t> clusterStart;  // per code point: a word too long for its line may be cut here
};

ShapedParagraph shapeParagraph(const uint32_t* cps, size_t count, Font& font, int pixelSize);

// The glyphs of the code points [from, to) as one line shows them, left to right.
std::vector<const ShapedGlyph*> visualLine(const ShapedParagraph& paragraph, size_t from, size_t to);

}  // namespace cc::ui

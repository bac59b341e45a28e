#pragma once
// The chain of system fonts that text falls back along when a face lacks a character: DejaVu
// first (Latin, Greek, Cyrillic, Vietnamese), then Noto faces for Devanagari, Thai, Hebrew and
// Arabic, Noto CJK for Chinese, Japanese and Korean, and Noto Sans for what remains. Fonts are
// opened lazily, the first time a string needs one of their characters, so text in Latin
// letters never pays for the large CJK collection. A font file that is missing is logged once
// and skipped; the next font of the chain takes its place.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Font.h"

namespace cc::ui {

struct FontSource {
    std::string file;
    int faceIndex = 0;  // the face of a font collection
    std::string name;
    // The code point ranges (inclusive) the face is consulted for; empty: any character.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    // The writing this face is drawn in where faces share characters ("ja", "ko", "zh" for the
    // faces of the CJK collection); empty: any.
    std::string language;
};

class FontFallback {
public:
    // The chain for a style (bold or regular); the first entry is the default font.
    static const std::vector<FontSource>& chain(FontStyle style);
    // Replaces the chain of both styles (tests); already opened fonts are dropped.
    static void setChain(std::vector<FontSource> chain);
    // The chain's first font, or a stand-in that lays text out with plain metrics when its
    // file is missing. Never null.
    static std::shared_ptr<Font> primary(FontStyle style);
    // The font that draws a cluster of code points: `preferred` when it has them all, else the
    // first font down the chain that has; `preferred` (drawing its missing-glyph box) when none
    // has. `writing` ("ja", "ko", "zh" or empty) picks among faces that share characters.
    static Font* fontFor(Font* preferred, const uint32_t* cps, size_t count, const std::string& writing);
};

}  // namespace cc::ui

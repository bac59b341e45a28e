#pragma once
// The libraries behind a Font: its FreeType face (rasterising) and HarfBuzz font (shaping).
// Only the font and shaping code of platform/ui include this.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <vector>

namespace cc::ui::detail {

struct FontFace {
    ~FontFace();
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;  // scaled in font units: shaped positions are multiplied by Font::scale
    std::vector<uint8_t> bytes;  // the font's bytes when it came from memory (both libraries point into them)
    unsigned unitsPerEm = 1000;
    int sizeSet = 0;  // the pixel size FreeType is set to
};

}  // namespace cc::ui::detail

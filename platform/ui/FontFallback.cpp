#include "platform/ui/FontFallback.h"

#include "platform/core/Log.h"
#include "platform/core/Slots.h"

namespace cc::ui {

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/";

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
// Ranges are tested before a file is opened, so they decide which files a character can cause to
// be loaded.
const Ranges kDevanagari = {{0x0900, 0x097F}, {0x1CD0, 0x1CFF}, {0xA8E0, 0xA8FF}};
const Ranges kThai = {{0x0E00, 0x0E7F}};
const Ranges kHebrew = {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}};
const Ranges kArabic = {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
const Ranges kCjk = {{0x1100, 0x11FF}, {0x2E80, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF},
                     {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};

std::vector<FontSource> systemChain(bool bold) {
    const std::string w = bold ? "Bold" : "Regular";
    const std::string cjk = std::string(kNotoCjk) + "NotoSansCJK-" + w + ".ttc";
    auto noto = [&](const std::string& family) { return std::string(kNoto) + family + "-" + w + ".ttf"; };
    // The faces of the CJK collection come in the order JP, KR, SC.
    return {
        {std::string(kDejaVu) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), 0, bold ? "DejaVuSans-Bold" : "DejaVuSans", {}, ""},
        {noto("NotoSansDevanagari"), 0, "NotoSansDevanagari-" + w, kDevanagari, ""},
        {noto("NotoSansThai"), 0, "NotoSansThai-" + w, kThai, ""},
        {noto("NotoSansHebrew"), 0, "NotoSansHebrew-" + w, kHebrew, ""},
        {noto("NotoSansArabic"), 0, "NotoSansArabic-" + w, kArabic, ""},
        {cjk, 0, "NotoSansCJKjp-" + w, kCjk, "ja"},
        {cjk, 1, "NotoSansCJKkr-" + w, kCjk, "ko"},
        {cjk, 2, "NotoSansCJKsc-" + w, kCjk, "zh"},
        {noto("NotoSans"), 0, "NotoSans-" + w, {}, ""},
    };
}

struct Opened {
    bool tried = false;
    std::shared_ptr<Font> font;  // null when the file is missing
};

struct ChainState {
    bool custom = false;
    std::vector<FontSource> sources[2];
    std::vector<Opened> opened[2];
    std::shared_ptr<Font> standIn[2];

    // Italic has no chain of its own: it maps to regular, and bold italic to bold.
    int styleIndex(FontStyle s) const { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic ? 1 : 0; }
    void ensure(int i) {
        // A custom chain that is empty stays empty instead of being filled with the system fonts.
        if (sources[i].empty() && !custom) sources[i] = systemChain(i == 1);
        opened[i].resize(sources[i].size());
    }
    Font* open(int style, size_t entry) {
        Opened& o = opened[style][entry];
        if (!o.tried) {
            // Set before the attempt, so a missing file is tried and logged once and gives null
            // from then on.
            o.tried = true;
            const FontSource& src = sources[style][entry];
            o.font = Font::fromFile(src.file, src.name, src.faceIndex);
            if (!o.font) Log::warning("Font file " + src.file + " is missing or unreadable; using the next font of the chain");
        }
        return o.font.get();
    }
};
ChainState& state() { return Slots::current().get<ChainState>(); }

bool inRanges(const Ranges& ranges, uint32_t cp) {
    if (ranges.empty()) return true;
    for (const auto& [lo, hi] : ranges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}

// Characters that never decide the font: joiners, variation selectors and other format controls.
bool ignorable(uint32_t cp) {
    // A letter followed by U+FE0F is judged by the letter alone, so a face without the selector
    // can still draw the pair.
    return cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x00AD || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

bool covers(const Font& f, const uint32_t* cps, size_t n) {
    // A cluster with nothing but ignorable characters, or an empty one, counts as covered.
    for (size_t i = 0; i < n; ++i)
        if (!ignorable(cps[i]) && !f.hasGlyph(cps[i])) return false;
    return true;
}
}  // namespace

const std::vector<FontSource>& FontFallback::chain(FontStyle style) {
    ChainState& s = state();
    const int i = s.styleIndex(style);
    s.ensure(i);
    return s.sources[i];
}

void FontFallback::setChain(std::vector<FontSource> chain) {
    ChainState& s = state();
    s = ChainState();
    s.custom = true;
    s.sources[0] = chain;
    s.sources[1] = std::move(chain);
}

std::shared_ptr<Font> FontFallback::primary(FontStyle style) {
    ChainState& s = state();
    const int i = s.styleIndex(style);
    s.ensure(i);
    if (!s.sources[i].empty() && s.open(i, 0)) return s.opened[i][0].font;
    if (!s.standIn[i]) s.standIn[i] = Font::standIn(s.sources[i].empty() ? "no font" : s.sources[i][0].name, i == 1);
    return s.standIn[i];
}

Font* FontFallback::fontFor(Font* preferred, const uint32_t* cps, size_t n, const std::string& writing) {
    if (preferred && preferred->loaded() && covers(*preferred, cps, n)) return preferred;
    // The character that picks the faces worth opening: the first one that is not a control.
    uint32_t key = 0;
    // The key stays 0 when all characters are ignorable; then only entries without ranges, or with
    // a range holding 0, are consulted.
    for (size_t k = 0; k < n && !key; ++k)
        if (!ignorable(cps[k])) key = cps[k];
    ChainState& s = state();
    // The fallback follows the weight of the preferred font; without one the regular chain is
    // used.
    const int style = preferred && preferred->bold() ? 1 : 0;
    s.ensure(style);
    const auto& sources = s.sources[style];
    // First the faces made for this writing, then any face that has the characters.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t e = 0; e < sources.size(); ++e) {
            const FontSource& src = sources[e];
            if (!inRanges(src.ranges, key)) continue;
            // For "ko" the first pass skips the "ja" and "zh" faces. For an empty writing it skips
            // all three, and the second pass then takes the first that has the characters, which
            // in the system chain is the "ja" face.
            if (pass == 0 && !src.language.empty() && src.language != writing) continue;
            Font* f = s.open(style, e);
            // The preferred font has already failed the test above, so it is not checked again.
            if (f && f != preferred && covers(*f, cps, n)) return f;
        }
    // May be null when no preferred font was given.
    return preferred;
}

}  // namespace cc::ui

// Inner design: a paragraph is worked on as UTF-32 code points; every index in the result is a
// code point index. FriBidi gives a level per code point and ICU the grapheme and line
// boundaries (on a UTF-16 copy, mapped back). Grapheme clusters then pick their fonts, runs
// are cut where the level, script or font changes, and each run is shaped by HarfBuzz in the
// context of the whole paragraph. The ICU iterators and the HarfBuzz buffer are made once per
// engine and reused.
#include "platform/ui/TextShaper.h"

#include <fribidi.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFallback.h"
#include "platform/ui/detail/FontFace.h"

namespace cc::ui {

namespace {

struct ShaperTools {
    UBreakIterator* graphemes = nullptr;
    UBreakIterator* lines = nullptr;
    hb_buffer_t* buffer = nullptr;
    bool failed = false;

    ShaperTools() {
        UErrorCode st = U_ZERO_ERROR;
        graphemes = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &st);
        if (U_SUCCESS(st)) lines = ubrk_open(UBRK_LINE, "", nullptr, 0, &st);
        if (U_FAILURE(st)) {
            Log::error(std::string("Line breaking is unavailable (ICU: ") + u_errorName(st) + "); lines break at spaces");
            failed = true;
        }
        buffer = hb_buffer_create();
    }
    ~ShaperTools() {
        if (graphemes) ubrk_close(graphemes);
        if (lines) ubrk_close(lines);
        hb_buffer_destroy(buffer);
    }
    ShaperTools(const ShaperTools&) = delete;
    ShaperTools& operator=(const ShaperTools&) = delete;
};
ShaperTools& tools() { return Slots::current().get<ShaperTools>(); }

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// The boundaries an ICU iterator finds, as flags per code point.
void boundaries(UBreakIterator* it, const std::vector<UChar>& u16, const std::vector<size_t>& cpOf,
                std::vector<uint8_t>& out) {
    UErrorCode st = U_ZERO_ERROR;
    ubrk_setText(it, u16.data(), static_cast<int32_t>(u16.size()), &st);
    if (U_FAILURE(st)) return;
    for (int32_t p = ubrk_first(it); p != UBRK_DONE; p = ubrk_next(it))
        if (p > 0 && static_cast<size_t>(p) < u16.size()) out[cpOf[static_cast<size_t>(p)]] = 1;
}

// Which of the CJK faces suits a paragraph: kana make it Japanese, hangul Korean, other
// ideographs Chinese.
std::string cjkWriting(const uint32_t* cps, size_t n) {
    bool han = false;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = cps[i];
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) return "ja";
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return "ko";
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) han = true;
    }
    return han ? "zh" : "";
}

// Scripts per code point, with common and inherited characters (spaces, digits, punctuation,
// marks) taking the script of the text around them.
std::vector<hb_script_t> resolvedScripts(const uint32_t* cps, size_t n) {
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> s(n);
    auto neutral = [](hb_script_t x) { return x == HB_SCRIPT_COMMON || x == HB_SCRIPT_INHERITED || x == HB_SCRIPT_UNKNOWN; };
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < n; ++i) {
        const hb_script_t x = hb_unicode_script(uf, cps[i]);
        s[i] = neutral(x) ? last : x;
        if (!neutral(x)) last = x;
    }
    hb_script_t next = HB_SCRIPT_COMMON;
    for (size_t i = n; i-- > 0;) {
        if (s[i] == HB_SCRIPT_INVALID) s[i] = next;
        else if (i == 0 || s[i - 1] == HB_SCRIPT_INVALID) next = s[i];
    }
    return s;
}

bool allNeutral(const uint32_t* cps, size_t n) {
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < n; ++i) {
        const hb_script_t x = hb_unicode_script(uf, cps[i]);
        if (x != HB_SCRIPT_COMMON && x != HB_SCRIPT_INHERITED) return false;
    }
    return true;
}

bool hasAll(const Font& f, const uint32_t* cps, size_t n) {
    if (!f.loaded()) return false;
    for (size_t i = 0; i < n; ++i)
        if (!f.hasGlyph(cps[i])) return false;
    return true;
}

// A font without a face (its file is missing and no fallback has the characters): plain
// advances and missing glyphs, so the layout keeps its shape.
void shapeWithoutFace(const uint32_t* cps, ShapedRun& run, const Font& font, int px) {
    for (size_t i = run.from; i < run.to; ++i) {
        const float em = static_cast<float>(std::max(1, px));
        run.glyphs.push_back({const_cast<Font*>(&font), 0, static_cast<uint32_t>(i), (cps[i] == ' ' ? 0.28f : 0.55f) * em, 0, 0});
    }
    if (run.level % 2) std::reverse(run.glyphs.begin(), run.glyphs.end());
}

void shapeRun(hb_buffer_t* buf, const uint32_t* cps, size_t n, ShapedRun& run, Font& font, hb_script_t script,
              const std::string& writing, int px) {
    if (!font.loaded()) return shapeWithoutFace(cps, run, font, px);
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf32(buf, cps, static_cast<int>(n), static_cast<unsigned>(run.from), static_cast<int>(run.to - run.from));
    hb_buffer_set_direction(buf, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, script);
    hb_buffer_set_language(buf, writing.empty() ? hb_language_get_default() : hb_language_from_string(writing.c_str(), -1));
    hb_shape(font.face()->hb, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
    const float k = font.scale(px);
    run.glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g)
        run.glyphs.push_back({&font, info[g].codepoint, info[g].cluster, static_cast<float>(pos[g].x_advance) * k,
                              static_cast<float>(pos[g].x_offset) * k, static_cast<float>(pos[g].y_offset) * k});
}

}  // namespace

ShapedParagraph shapeParagraph(const uint32_t* cps, size_t n, Font& preferred, int px) {
    ShapedParagraph out;
    out.advance.assign(n, 0.0f);
    out.breakBefore.assign(n, 0);
    out.clusterStart.assign(n, 0);
    if (n == 0) return out;
    ShaperTools& t = tools();

    // Directions: a paragraph takes the direction of its first strong character.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(cps, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(cps, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &base,
                                             levels.data()))
        std::fill(levels.begin(), levels.end(), 0);

    // Grapheme clusters and line-break opportunities, found on a UTF-16 copy.
    std::vector<uint8_t> graphemeStart(n, 0);
    graphemeStart[0] = 1;
    if (!t.failed) {
        std::vector<UChar> u16;
        std::vector<size_t> cpOf;  // code point index of each UTF-16 unit
        u16.reserve(n + 8);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t c = cps[i] > 0x10FFFF || (cps[i] >= 0xD800 && cps[i] <= 0xDFFF) ? 0xFFFD : cps[i];
            if (c >= 0x10000) {
                u16.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
                u16.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
                cpOf.push_back(i);
                cpOf.push_back(i);
            } else {
                u16.push_back(static_cast<UChar>(c));
                cpOf.push_back(i);
            }
        }
        boundaries(t.graphemes, u16, cpOf, graphemeStart);
        boundaries(t.lines, u16, cpOf, out.breakBefore);
    } else {
        std::fill(graphemeStart.begin(), graphemeStart.end(), 1);
        for (size_t i = 1; i < n; ++i) out.breakBefore[i] = isSpace(cps[i - 1]) && !isSpace(cps[i]);
    }

    // Runs of one level, script and font.
    const std::string writing = cjkWriting(cps, n);
    const std::vector<hb_script_t> scripts = resolvedScripts(cps, n);
    std::vector<Font*> runFonts;
    size_t g = 0;
    while (g < n) {
        size_t e = g + 1;
        while (e < n && !graphemeStart[e]) ++e;
        Font* f = nullptr;
        // Spaces and punctuation stay in the font of the text before them where it has them.
        if (!runFonts.empty() && allNeutral(cps + g, e - g) && hasAll(*runFonts.back(), cps + g, e - g)) f = runFonts.back();
        if (!f) f = FontFallback::fontFor(&preferred, cps + g, e - g, writing);
        ShapedRun* run = out.runs.empty() ? nullptr : &out.runs.back();
        if (!run || f != runFonts.back() || levels[g] != run->level || scripts[g] != scripts[run->from]) {
            out.runs.push_back({g, e, levels[g], {}});
            runFonts.push_back(f);
        } else {
            run->to = e;
        }
        g = e;
    }
    for (size_t r = 0; r < out.runs.size(); ++r) {
        ShapedRun& run = out.runs[r];
        Font* f = runFonts[r];
        const std::string lang = scripts[run.from] == HB_SCRIPT_HAN || scripts[run.from] == HB_SCRIPT_HIRAGANA ||
                                         scripts[run.from] == HB_SCRIPT_KATAKANA || scripts[run.from] == HB_SCRIPT_HANGUL
                                     ? writing
                                     : std::string();
        shapeRun(t.buffer, cps, n, run, *f, scripts[run.from], lang, px);
        out.clusterStart[run.from] = 1;
        for (const ShapedGlyph& gl : run.glyphs) {
            if (gl.cluster < n) {
                out.advance[gl.cluster] += gl.advance;
                out.clusterStart[gl.cluster] = 1;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) out.clusterStart[i] = out.clusterStart[i] && graphemeStart[i];
    return out;
}

std::vector<const ShapedGlyph*> visualLine(const ShapedParagraph& p, size_t from, size_t to) {
    std::vector<const ShapedRun*> runs;
    for (const ShapedRun& r : p.runs)
        if (r.to > from && r.from < to) runs.push_back(&r);
    // Reverse every stretch of runs at or above each level, from the highest level down to the
    // lowest odd one: right-to-left text reads in the opposite order of its runs.
    int maxLevel = 0, minOdd = 1000;
    for (const ShapedRun* r : runs) {
        maxLevel = std::max(maxLevel, r->level);
        if (r->level % 2) minOdd = std::min(minOdd, r->level);
    }
    for (int level = maxLevel; level >= minOdd && level > 0; --level)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i]->level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j]->level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    // Within a run the clusters rise (or, right to left, fall) monotonically, so the line's part
    // of a long run is found by bisection.
    std::vector<const ShapedGlyph*> out;
    for (const ShapedRun* r : runs) {
        const auto& gs = r->glyphs;
        auto first = gs.begin(), last = gs.end();
        if (r->level % 2) {
            first = std::partition_point(gs.begin(), gs.end(), [&](const ShapedGlyph& g) { return g.cluster >= to; });
            last = std::partition_point(first, gs.end(), [&](const ShapedGlyph& g) { return g.cluster >= from; });
        } else {
            first = std::partition_point(gs.begin(), gs.end(), [&](const ShapedGlyph& g) { return g.cluster < from; });
            last = std::partition_point(first, gs.end(), [&](const ShapedGlyph& g) { return g.cluster < to; });
        }
        for (auto it = first; it != last; ++it) out.push_back(&*it);
    }
    return out;
}

}  // namespace cc::ui

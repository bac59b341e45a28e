/*
 * Turns UTF-8 text into positioned glyphs: it decodes to code points, takes out markup if asked,
 * shapes each paragraph, breaks it into lines, then aligns the lines and walks their glyphs in
 * visual order. Lines hold ranges within their paragraph, and a table of paragraph starts maps
 * these back to the whole text, which is also how glyphs find their markup colour. Best fit runs
 * the same layout repeatedly in a binary search, and the cache stores finished layouts under a key
 * built from the inputs.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/TextMarkup.h"
#include "platform/ui/TextShaper.h"

namespace cc::ui {

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes, with -1 for a byte that
        // cannot start a character. E2 82 AC has two, and its payload bits join to 0x20AC.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = n >= 0;
        for (int k = 1; ok && k <= n; ++k) {
            if (i + static_cast<size_t>(k) >= s.size()) { ok = false; break; }
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);  // a broken sequence shows as one replacement character
            // Only one byte is skipped, so a valid character right behind the damage survives: E2
            // 82 41 gives two replacement characters, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

namespace {
std::string encodeUtf8(const std::vector<uint32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        const uint32_t c = cps[i];
        if (c < 0x80) s += static_cast<char>(c);
        else if (c < 0x800) { s += static_cast<char>(0xC0 | (c >> 6)); s += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

struct Line {
    size_t paragraph;
    size_t from, to;  // code point range within the paragraph, trailing blanks excluded
    float width;
};

bool blank(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// The shaper puts a cluster's whole advance on its first code point and leaves the others at zero,
// so ranges cut at cluster starts count each cluster once.
float widthOf(const ShapedParagraph& p, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += p.advance[i];
    return w;
}

// A line from `from` to `to`, without its trailing blanks.
Line makeLine(size_t paragraph, const std::vector<uint32_t>& cps, size_t base, const ShapedParagraph& p, size_t from,
              size_t to) {
    while (to > from && blank(cps[base + to - 1])) --to;
    return {paragraph, from, to, widthOf(p, from, to)};
}

// Greedy breaking: a line ends at the last place the language allows before it overflows; a
// single word wider than the box is cut between its characters.
void breakParagraph(size_t paragraph, const std::vector<uint32_t>& cps, size_t base, size_t n, const ShapedParagraph& p,
                    bool wrap, float boxW, std::vector<Line>& lines) {
    size_t start = 0;
    if (wrap) {
        float width = 0;
        size_t lastBreak = 0;  // 0: none since the line's start
        size_t u = 0;
        while (u < n) {
            // A step covers a whole cluster, so a line is not cut inside a combined character or
            // ligature.
            size_t e = u + 1;
            while (e < n && !p.clusterStart[e]) ++e;
            if (p.breakBefore[u] && u > start) lastBreak = u;
            const float w = widthOf(p, u, e);
            bool isBlank = true;
            for (size_t k = u; k < e; ++k) isBlank = isBlank && blank(cps[base + k]);
            // Blanks may hang past the edge, since they are trimmed from the line's end. Requiring
            // u > start leaves at least one cluster on each line, so the loop advances even in a
            // box narrower than one character.
            if (!isBlank && u > start && width + w > boxW + 0.01f) {
                const size_t cut = lastBreak > start ? lastBreak : u;
                lines.push_back(makeLine(paragraph, cps, base, p, start, cut));
                start = cut;
                lastBreak = 0;
                // What lies between the cut and the current cluster moves to the new line. With
                // "abc def", 10 per character and a box of 55, e overflows: the line ends as "abc"
                // and the new one starts with d, width 10.
                width = widthOf(p, start, u);
                continue;  // the same cluster again, on the new line
            }
            width += w;
            u = e;
        }
    }
    // This also runs for an empty paragraph, so a blank line keeps its height.
    lines.push_back(makeLine(paragraph, cps, base, p, start, n));
}
}  // namespace

TextLayoutResult layoutText(const std::string& text, const TextSettings& st, float boxW, float boxH) {
    TextLayoutResult res;
    Font* font = st.font ? st.font : Font::defaultFont().get();
    const int px = std::max(1, st.pixelSize);
    TextMarkup markup;
    if (st.richText) markup = takeMarkup(decodeUtf8(text));
    else markup.text = decodeUtf8(text);
    const std::vector<uint32_t>& cps = markup.text;
    res.shown = st.richText ? encodeUtf8(cps, 0, cps.size()) : text;
    const bool wrap = st.wrap && boxW > 0;

    // Paragraphs between newlines, each shaped once.
    std::vector<size_t> starts;
    std::vector<ShapedParagraph> shaped;
    std::vector<Line> lines;
    // The exit test follows the paragraph, so empty text yields one empty line and "a\n" yields
    // two lines.
    for (size_t i = 0;;) {
        size_t end = i;
        while (end < cps.size() && cps[end] != '\n') ++end;
        starts.push_back(i);
        shaped.push_back(shapeParagraph(cps.data() + i, end - i, *font, px));
        // Lines refer to their paragraph by index because the vector of shaped paragraphs may
        // reallocate as it grows.
        breakParagraph(shaped.size() - 1, cps, i, end - i, shaped.back(), wrap, boxW, lines);
        if (end >= cps.size()) break;
        i = end + 1;
    }

    const float lineH = font->lineHeight(px) * st.lineSpacing;
    if (st.truncate && boxH > 0) {
        // The cast rounds down: a box of 40 with lines of 16 keeps two. The small tolerance keeps
        // a line that misses by rounding error, and the lower bound on the divisor avoids dividing
        // by zero.
        const size_t fit = static_cast<size_t>(std::max(0.0f, (boxH + 0.01f) / std::max(1e-3f, lineH)));
        if (lines.size() > fit) lines.resize(fit);
    }
    res.height = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(st.alignment);
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so
    // column 1 and row 2.
    const int col = a % 3, row = a / 3;
    float top = 0;
    if (row == 1) top = (boxH - res.height) * 0.5f;
    if (row == 2) top = boxH - res.height;
    const float ascent = font->ascent(px);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& ln = lines[l];
        const size_t base = starts[ln.paragraph];
        res.width = std::max(res.width, ln.width);
        res.lines.push_back(encodeUtf8(cps, base + ln.from, base + ln.to));
        float x = col == 0 ? 0.0f : col == 1 ? (boxW - ln.width) * 0.5f : boxW - ln.width;
        // Extra line spacing is split evenly above and below the text: a font height of 20 at
        // spacing 1.5 moves the baseline down by 5.
        const float baseline = top + static_cast<float>(l) * lineH + ascent + (lineH - font->lineHeight(px)) * 0.5f;
        for (const ShapedGlyph* sg : visualLine(shaped[ln.paragraph], ln.from, ln.to)) {
            PlacedGlyph pg;
            pg.font = sg->font;
            pg.glyphId = sg->glyphId;
            pg.cluster = base + sg->cluster;
            // The colour table is indexed by position in the whole text, hence the paragraph base
            // added to the cluster. Without rich text the table is empty.
            if (!markup.colourOf.empty() && markup.colourOf[pg.cluster] >= 0) {
                pg.coloured = true;
                pg.color = markup.colours[static_cast<size_t>(markup.colourOf[pg.cluster])];
            }
            const Glyph& g = sg->font->glyph(sg->glyphId, px);
            if (g.drawable) {
                // Shaping offsets point up while the layout's y runs down, so the vertical one is
                // subtracted.
                const float gx = x + sg->xOffset, gy = baseline - sg->yOffset;
                pg.box = Rect(gx + g.x0, gy + g.y0, g.x1 - g.x0, g.y1 - g.y0);
                pg.uvMin = g.uvMin;
                pg.uvMax = g.uvMax;
                pg.texture = sg->font->pages()[static_cast<size_t>(g.page)];
            }
            // Glyphs with nothing to draw are still stored and still advance x, which keeps the
            // spaces between words.
            res.glyphs.push_back(std::move(pg));
            x += sg->advance;
        }
    }
    return res;
}

int bestFitPixelSize(const std::string& text, TextSettings s, float boxW, float boxH, int minSize, int maxSize) {
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
    // With truncation on, surplus lines would be dropped before the height is measured, and sizes
    // that are too large would seem to fit.
    s.truncate = false;
    while (lo < hi) {
        // Rounding up is needed for the search to end: with lo 10 and hi 11, rounding down would
        // test 10 again and again. The search assumes that when a size fits, smaller ones do too.
        const int mid = (lo + hi + 1) / 2;
        s.pixelSize = mid;
        const TextLayoutResult r = layoutText(text, s, boxW, boxH);
        if (r.height <= boxH + 0.01f && r.width <= boxW + 0.01f) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

const TextLayoutResult& TextLayoutCache::layout(const std::string& text, const TextSettings& st, float w, float h,
                                                const std::shared_ptr<Font>& font) {
    std::string key = text;
    key.push_back('\0');
    // Values are appended as raw bytes, field by field, so struct padding stays out of the key.
    // This tail has a fixed length, so a text containing NUL characters cannot be confused with
    // another entry.
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(font.get());
    add(st.pixelSize);
    add(st.alignment);
    add(st.wrap);
    add(st.truncate);
    add(st.lineSpacing);
    add(st.richText);
    add(w);
    add(h);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second.result;
    // Clearing invalidates references returned earlier, so callers must not hold one across a
    // later call. Plain insertion leaves them valid.
    if (entries_.size() >= kCapacity) entries_.clear();
    TextSettings s = st;
    s.font = font.get();
    return entries_.emplace(std::move(key), Entry{font, layoutText(text, s, w, h)}).first->second.result;
}

}  // namespace cc::ui

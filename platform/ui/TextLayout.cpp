#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace cc::ui {

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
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
    size_t from, to;  // code point range, trailing blanks excluded
    float width;
};
}  // namespace

TextLayoutResult layoutText(const std::string& text, const TextSettings& st, float boxW, float boxH) {
    TextLayoutResult res;
    Font* font = st.font ? st.font : Font::defaultFont().get();
    const int px = std::max(1, st.pixelSize);
    const std::vector<uint32_t> cps = decodeUtf8(text);
    auto adv = [&](size_t i) {
        float a = font->glyph(cps[i], px).advance;
        if (i + 1 < cps.size()) a += font->kerning(cps[i], cps[i + 1], px);
        return a;
    };
    const bool wrap = st.wrap && boxW > 0;

    std::vector<Line> lines;
    size_t i = 0;
    while (i <= cps.size()) {
        // One paragraph up to the next newline.
        size_t end = i;
        while (end < cps.size() && cps[end] != '\n') ++end;
        size_t lineStart = i;
        float width = 0;
        size_t lastBreak = SIZE_MAX;  // index of the blank where the line can break
        float widthAtBreak = 0;
        for (size_t k = i; k < end; ++k) {
            const bool blank = cps[k] == ' ' || cps[k] == '\t';
            const float a = adv(k);
            if (wrap && !blank && width + a > boxW + 0.01f && k > lineStart) {
                if (lastBreak != SIZE_MAX && lastBreak >= lineStart) {
                    lines.push_back({lineStart, lastBreak, widthAtBreak});
                    k = lastBreak;
                    while (k + 1 < end && (cps[k + 1] == ' ' || cps[k + 1] == '\t')) ++k;
                    lineStart = k + 1;
                    width = 0;
                    lastBreak = SIZE_MAX;
                    continue;
                }
                lines.push_back({lineStart, k, width});  // a word wider than the line
                lineStart = k;
                width = 0;
                lastBreak = SIZE_MAX;
            }
            if (blank) {
                if (lastBreak == SIZE_MAX || lastBreak + 1 != k) widthAtBreak = width;
                lastBreak = k;
            }
            width += a;
        }
        // Trailing blanks take no width for alignment.
        size_t to = end;
        float w = width;
        while (to > lineStart && (cps[to - 1] == ' ' || cps[to - 1] == '\t')) {
            --to;
            w -= adv(to);
        }
        lines.push_back({lineStart, to, std::max(0.0f, w)});
        if (end >= cps.size()) break;
        i = end + 1;
    }

    const float lineH = font->lineHeight(px) * st.lineSpacing;
    if (st.truncate && boxH > 0) {
        const size_t fit = static_cast<size_t>(std::max(0.0f, (boxH + 0.01f) / std::max(1e-3f, lineH)));
        if (lines.size() > fit) lines.resize(fit);
    }
    res.height = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(st.alignment);
    const int col = a % 3, row = a / 3;
    float top = 0;
    if (row == 1) top = (boxH - res.height) * 0.5f;
    if (row == 2) top = boxH - res.height;
    const float ascent = font->ascent(px);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& ln = lines[l];
        res.width = std::max(res.width, ln.width);
        res.lines.push_back(encodeUtf8(cps, ln.from, ln.to));
        float x = col == 0 ? 0.0f : col == 1 ? (boxW - ln.width) * 0.5f : boxW - ln.width;
        const float baseline = top + static_cast<float>(l) * lineH + ascent + (lineH - font->lineHeight(px)) * 0.5f;
        for (size_t k = ln.from; k < ln.to; ++k) {
            const Glyph& g = font->glyph(cps[k], px);
            if (g.drawable) {
                PlacedGlyph pg;
                pg.box = Rect(x + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0);
                pg.uvMin = g.uvMin;
                pg.uvMax = g.uvMax;
                pg.page = g.page;
                res.glyphs.push_back(pg);
            }
            x += adv(k);
        }
    }
    return res;
}

}  // namespace cc::ui

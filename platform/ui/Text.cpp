/*
 * Turns a text element's fields into a text layout and draws it as textured rectangles, one for
 * each glyph that has a texture. The layout and best-fit queries work in canvas units, while
 * drawing lays the text out in screen pixels and divides the boxes back into canvas units. Drawing
 * keeps its last layout in a mutable cache; the layout query neither reads nor fills it.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace cc::ui {

TextSettings Text::settings(int pixelSize) const {
    TextSettings s;
    // The style counts only when no font is set.
    s.font = font ? font.get() : Font::defaultFont(fontStyle).get();
    s.pixelSize = pixelSize;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    return s;
}

int Text::effectiveFontSize(float w, float h) const {
    if (!resizeTextForBestFit) return fontSize;
    return bestFitPixelSize(text, settings(fontSize), w, h, resizeTextMinSize, resizeTextMaxSize);
}

TextLayoutResult Text::layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    return layoutText(text, settings(effectiveFontSize(r.width, r.height)), r.width, r.height);
}

void Text::populate(const DrawContext& ctx) const {
    if (text.empty()) return;
    // Rasterise at the on-screen size so the glyphs stay crisp on scaled canvases.
    const float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1.0f;
    const Rect& r = ctx.rect;
    const int size = effectiveFontSize(r.width, r.height);
    // Best fit is decided in canvas units and only then scaled, so size 14 at 1.5 pixels per unit
    // is laid out at 21 pixels in a box 1.5 times as large.
    TextSettings s = settings(std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * ppu))));
    const float w = r.width * ppu, h = r.height * ppu;
    Cache& c = cache_;
    const TextSettings& cs = c.settings;
    // Each input of the layout must be compared here; one left out would keep drawing the old
    // glyphs after it changes. Colour and tint are absent because they are applied per glyph
    // below.
    if (c.width != w || c.height != h || c.text != text || cs.font != s.font || cs.pixelSize != s.pixelSize ||
        cs.alignment != s.alignment || cs.wrap != s.wrap || cs.truncate != s.truncate || cs.lineSpacing != s.lineSpacing ||
        cs.richText != s.richText) {
        c.text = text;
        c.settings = s;
        c.width = w;
        c.height = h;
        c.result = layoutText(text, s, w, h);
    }
    const TextLayoutResult& res = c.result;
    // A colour tag replaces the text's colour; the pressed or disabled tint and the group's
    // alpha still apply (both are in the tint, beside the text's own colour).
    const float colourAlpha = color.a * stateTint.a;
    // Dividing out the text's own alpha leaves the group's: tint alpha 0.25 over colour alpha 0.5
    // and state alpha 1 gives 0.5. A zero divisor falls back to 1.
    const float groupAlpha = colourAlpha > 0.0f ? ctx.tint.a / colourAlpha : 1.0f;
    for (const PlacedGlyph& g : res.glyphs) {
        if (!g.texture) continue;
        Color c = ctx.tint;
        if (g.coloured) {
            c = Color(g.color.r * stateTint.r, g.color.g * stateTint.g, g.color.b * stateTint.b, g.color.a * stateTint.a * groupAlpha);
        }
        // Glyph boxes run down from the top and the rect runs up, so the lower edge is taken from
        // yMax: with yMax 50, box y 4, height 10 and 2 pixels per unit, it lies at 43.
        const Rect local(r.xMin() + g.box.x / ppu, r.yMax() - (g.box.y + g.box.height) / ppu, g.box.width / ppu,
                         g.box.height / ppu);
        addLocalRect(ctx, local, Rect(g.uvMin.x, g.uvMin.y, g.uvMax.x - g.uvMin.x, g.uvMax.y - g.uvMin.y), c, g.texture);
    }
}

}  // namespace cc::ui

#pragma once
// Drawing helpers of the asset generator: an RGBA picture with source-over blending, filled
// shapes with soft edges, and the writer that puts pictures into the asset tree.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

struct Image {
    int w, h;
    std::vector<uint8_t> px;  // RGBA, top row first
    Image(int w_, int h_, Color fill = Color::clear()) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_) * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(int x, int y, const Color& c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        p[0] = b(c.r);
        p[1] = b(c.g);
        p[2] = b(c.b);
        p[3] = b(c.a);
    }
    Color get(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    // Source-over blend of c with coverage a.
    void blend(int x, int y, const Color& c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        Color d = get(x, y);
        float sa = std::clamp(c.a * a, 0.0f, 1.0f);
        float oa = sa + d.a * (1 - sa);
        auto mixc = [&](float s, float t) { return oa > 0 ? (s * sa + t * d.a * (1 - sa)) / oa : 0.0f; };
        set(x, y, Color(mixc(c.r, d.r), mixc(c.g, d.g), mixc(c.b, d.b), oa));
    }
};

Color rgb(int r, int g, int b, int a = 255);
Color mix(const Color& a, const Color& b, float t);
void fillCircle(Image& img, float cx, float cy, float r, const Color& c);
void fillRoundRect(Image& img, float x0, float y0, float x1, float y1, float radius, const Color& c);
// Filled polygon by even-odd rule with 4x4 supersampling.
void fillPolygon(Image& img, const std::vector<Vector2>& pts, const Color& c);
std::vector<Vector2> starPoints(float cx, float cy, float outer, float inner);

struct Writer {
    std::string root;
    Report& report;
    void png(const std::string& name, const Image& img);
    void jpg(const std::string& name, const Image& img);
};

}  // namespace cc::makeassets

/*
 * Works out, pixel by pixel, how much of a shape covers each pixel and hands that share to
 * Image::blend, which mixes the colour in and ignores pixels outside the picture, so shapes may
 * hang over its edges. Calls layer in order: a later shape lies over an earlier one. A finished
 * Image goes to Writer, which saves it under its root and either counts it in the shared Report or
 * lists its path as failed.
 */
#include "tools/makeassets/Raster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/render/ImageWrite.h"

namespace cc::makeassets {

Color rgb(int r, int g, int b, int a) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
Color mix(const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); }

void fillCircle(Image& img, float cx, float cy, float r, const Color& c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Coverage falls from 1 to 0 across one pixel centred on the rim: with r = 10, a pixel
            // centre at distance 9.5 is full, 10 is half and 10.5 is empty.
            img.blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
}

void fillRoundRect(Image& img, float x0, float y0, float x1, float y1, float radius, const Color& c) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float qx = std::max({x0 + radius - px, px - (x1 - radius), 0.0f});
            float qy = std::max({y0 + radius - py, py - (y1 - radius), 0.0f});
            // In the middle both q values are 0 and d is -radius, so a radius of at least 0.5 is
            // needed for full coverage there.
            float d = std::hypot(qx, qy) - radius;
            img.blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

// Filled polygon by even-odd rule with 4x4 supersampling.
void fillPolygon(Image& img, const std::vector<Vector2>& pts, const Color& c) {
    // With no points the box stays inside out, so the loops below never run.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (auto p : pts) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    auto inside = [&](float x, float y) {
        bool in = false;
        // Starting j at the last point closes the outline. An edge counts only if its ends lie on
        // different sides of y, which skips level edges and so avoids dividing by zero.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        return in;
    };
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(static_cast<float>(x) + (sx + 0.5f) / 4, static_cast<float>(y) + (sy + 0.5f) / 4);
            img.blend(x, y, c, static_cast<float>(hits) / 16.0f);
        }
}

std::vector<Vector2> starPoints(float cx, float cy, float outer, float inner) {
    std::vector<Vector2> p;
    for (int i = 0; i < 10; ++i) {
        // Points are 36 degrees apart, starting straight up because y grows downwards.
        float a = -Mathf::PI / 2 + static_cast<float>(i) * Mathf::PI / 5;
        float r = i % 2 ? inner : outer;
        p.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    return p;
}

void Writer::png(const std::string& name, const Image& img) {
    std::filesystem::path p = std::filesystem::path(root) / (name + ".png");
    if (ImageWrite::writePng(p.string(), img.w, img.h, img.px)) ++report.textures;
    else report.failed.push_back(p.string());
}

void Writer::jpg(const std::string& name, const Image& img) {
    std::filesystem::path p = std::filesystem::path(root) / (name + ".jpg");
    if (ImageWrite::writeJpeg(p.string(), img.w, img.h, img.px, 88)) ++report.textures;
    else report.failed.push_back(p.string());
}

}  // namespace cc::makeassets

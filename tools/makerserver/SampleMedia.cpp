/*
 * Draws sample pictures in memory and encodes them as PNG or JPEG with stb_image_write. The seed
 * string is hashed into colours, so a name looks the same on every run and different names can
 * usually be told apart. Each encoding function fills an RGBA buffer, then the library passes its
 * output to append(), which collects it in the returned vector.
 */
#include "tools/makerserver/SampleMedia.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace cc::maker {

namespace {
// FNV-1a; the unsigned multiplication is meant to wrap. Changing it would recolour every picture.
uint32_t hashOf(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Diagonal stripes in two colours with a border: easy to recognise in a browser.
std::vector<uint8_t> pixels(int w, int h, const std::string& seed) {
    uint32_t k = hashOf(seed);
    uint8_t a[3] = {uint8_t(k), uint8_t(k >> 8), uint8_t(k >> 16)};
    uint8_t b[3] = {uint8_t(255 - a[0]), uint8_t(255 - a[1]), uint8_t(255 - a[2])};
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            bool border = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            // Bands are 16 pixels wide along a row: x + y from 0 to 15 gives b, 16 to 31 gives a,
            // 32 to 47 gives b again. Border pixels end up white whatever is chosen here.
            const uint8_t* c = border ? b : (((x + y) / 16) % 2 ? a : b);
            p[0] = border ? 255 : c[0];
            p[1] = border ? 255 : c[1];
            p[2] = border ? 255 : c[2];
            p[3] = 255;
        }
    return px;
}

// Coverage of the pixel centre (x, y) by a shape of signed distance d (soft one-pixel edge).
float cover(float d) { return d < -0.5f ? 1.0f : d > 0.5f ? 0.0f : 0.5f - d; }

std::vector<uint8_t> iconPixels(int size, const std::string& seed) {
    uint32_t k = hashOf(seed);
    // Bright tile colours a child would pick, one per name.
    static const uint8_t tiles[6][3] = {{240, 80, 70}, {60, 150, 240}, {250, 190, 40}, {80, 190, 90}, {250, 130, 40}, {170, 90, 210}};
    const uint8_t* tile = tiles[k % 6];
    // The offset runs from 1 to 5, so it cannot wrap back to the tile. With k = 20 the tile is 2
    // and the star is (2 + 1 + 3) % 6 = 0.
    const uint8_t* star = tiles[(k % 6 + 1 + (k / 6) % 5) % 6];  // never the tile colour
    const float s = static_cast<float>(size), c = s / 2, half = s / 2 - 1, radius = s * 0.2f;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // qx and qy measure how far the pixel lies beyond the inner square whose corners are
            // the centres of the rounding; both are 0 inside it, which makes the distance -radius.
            const float qx = std::max(std::fabs(fx - c) - (half - radius), 0.0f);
            const float qy = std::max(std::fabs(fy - c) - (half - radius), 0.0f);
            const float tileCover = cover(std::hypot(qx, qy) - radius);
            const float disc = cover(std::hypot(fx - c, fy - c * 1.05f) - s * 0.3f);
            // A five-pointed star: the radius of its outline at this angle.
            const float a = std::atan2(fy - c * 1.05f, fx - c) + 1.5707963f;
            // t is 0 at a tip and 0.5 in a notch, so at size 128 the outline runs between 30.7 and
            // 12.8 pixels, inside the disc's 38.4. The quarter turn added above puts one tip
            // straight up.
            const float t = std::fmod(std::fabs(a * 5 / 6.2831853f), 1.0f);
            const float edge = s * (0.1f + 0.14f * std::fabs(1 - 2 * t));
            const float starCover = cover(std::hypot(fx - c, fy - c * 1.05f) - edge);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                float v = tile[ch] * (1 - disc) + 255 * disc;
                // The star is blended after the white disc so that it lies on top. Both steps are
                // weighted averages, which keeps v within 0 to 255 for the cast.
                v = v * (1 - starCover) + star[ch] * starCover;
                p[ch] = static_cast<uint8_t>(v);
            }
            p[3] = static_cast<uint8_t>(255 * tileCover);
        }
    return px;
}

// The encoder may deliver its output in several pieces, so each is added at the end instead of
// replacing the last.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> samplePng(int width, int height, const std::string& seed) {
    std::vector<uint8_t> px = pixels(width, height, seed), out;
    stbi_write_png_to_func(&append, &out, width, height, 4, px.data(), width * 4);
    return out;
}

std::vector<uint8_t> sampleIconPng(int size, const std::string& seed) {
    std::vector<uint8_t> px = iconPixels(size, seed), out;
    stbi_write_png_to_func(&append, &out, size, size, 4, px.data(), size * 4);
    return out;
}

std::vector<uint8_t> sampleJpeg(int width, int height, const std::string& seed) {
    std::vector<uint8_t> px = pixels(width, height, seed), out;
    // JPEG has no transparency and the alpha byte is ignored; nothing is lost, as pixels() makes
    // every pixel opaque.
    stbi_write_jpg_to_func(&append, &out, width, height, 4, px.data(), 90);
    return out;
}

}  // namespace cc::maker

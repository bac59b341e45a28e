#include "tools/makerserver/SampleMedia.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace cc::maker {

namespace {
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
            const uint8_t* c = border ? b : (((x + y) / 16) % 2 ? a : b);
            p[0] = border ? 255 : c[0];
            p[1] = border ? 255 : c[1];
            p[2] = border ? 255 : c[2];
            p[3] = 255;
        }
    return px;
}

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

std::vector<uint8_t> sampleJpeg(int width, int height, const std::string& seed) {
    std::vector<uint8_t> px = pixels(width, height, seed), out;
    stbi_write_jpg_to_func(&append, &out, width, height, 4, px.data(), 90);
    return out;
}

}  // namespace cc::maker

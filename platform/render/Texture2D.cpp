#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Assets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace cc {

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 255) {}

namespace {
struct DecodeLimitsSlot {
    ImageLimits limits;
};
}  // namespace

void Texture2D::setDecodeLimits(const ImageLimits& limits) { Slots::current().get<DecodeLimitsSlot>().limits = limits; }
const ImageLimits& Texture2D::decodeLimits() { return Slots::current().get<DecodeLimitsSlot>().limits; }

std::shared_ptr<Texture2D> Texture2D::decode(const uint8_t* data, size_t size, const std::string& what,
                                             std::string* whyNot) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<Texture2D> {
        Log::warning("Image \"" + what + "\" not decoded: " + why);
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    if (!data || size == 0) return refuse("the picture is empty");
    if (size > 0x7FFFFFFF) return refuse("the picture file is over 2 GB");
    int w = 0, h = 0, n = 0;
    const int len = static_cast<int>(size);
    if (!stbi_info_from_memory(data, len, &w, &h, &n))
        return refuse("not a PNG or JPEG picture (" + std::string(stbi_failure_reason()) + ")");
    const ImageLimits& lim = decodeLimits();
    if (w > lim.maxWidth || h > lim.maxHeight || int64_t{w} * h > lim.maxPixels)
        return refuse("a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the limit of " +
                      std::to_string(lim.maxWidth) + "x" + std::to_string(lim.maxHeight) + " (" +
                      std::to_string(lim.maxPixels) + " pixels)");
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!px) return refuse("a damaged picture (" + std::string(stbi_failure_reason()) + ")");
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->setName(what);
    // stb gives the top row first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(tex->pixels_.data() + static_cast<size_t>(h - 1 - y) * row, px + static_cast<size_t>(y) * row, row);
    stbi_image_free(px);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::loadAsset(const std::string& name) {
    auto bytes = Assets::loadBytes(name, {".png", ".jpg", ".jpeg", ""});
    if (!bytes) {
        Assets::reportMissing("texture", name);
        return nullptr;
    }
    auto tex = decode(bytes->data(), bytes->size(), name);
    if (tex) tex->setName(name);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::white() {
    static std::shared_ptr<Texture2D> w = [] {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->setName("white");
        return t;
    }();
    return w;
}

Color Texture2D::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp];
    if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp];
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    if (format_ == TextureFormat::Alpha8) {
        p[0] = b(c.a);
        return;
    }
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

void Texture2D::setPixels(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != pixels_.size()) {
        Log::warning("Texture2D::setPixels: expected " + std::to_string(pixels_.size()) + " bytes, got " +
                     std::to_string(bytes.size()) + "; ignored");
        return;
    }
    pixels_ = bytes;
}

}  // namespace cc

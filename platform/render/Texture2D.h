#pragma once
// A 2D texture: RGBA8 pixels on the CPU (row 0 is the bottom row), uploaded to the GPU by the
// renderer when it changes. Decodes PNG and JPEG bytes. An Alpha8 texture keeps one byte per
// pixel (coverage such as the font atlas) and reads as white with that alpha.
// A picture from the asset tree is checked when it loads but decoded when its pixels are first
// needed (a dialog's pictures cost nothing until it opens), and once the renderer holds them it
// lets the CPU copy go (releasePixels): reading a pixel or a new GPU context decodes the file
// again. Writing a pixel makes the copy the texture's own, kept from then on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace cc {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };
enum class TextureFormat { RGBA32, Alpha8 };

// The largest picture decode() accepts. A small compressed file can claim a huge size, and the
// pixels are allocated before they are read, so the header is checked first.
struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    int64_t maxPixels = int64_t{4096} * 4096;
};

class Texture2D : public Object {
public:
    // Opaque white (Alpha8: fully covered).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // Decodes PNG or JPEG bytes; nullptr (and one log line naming `what`) when they are not
    // a readable image or exceed the decode limits. `whyNot`, when given, receives the reason.
    static std::shared_ptr<Texture2D> decode(const uint8_t* data, size_t size, const std::string& what,
                                             std::string* whyNot = nullptr);
    // Process-wide limits of the running engine.
    static void setDecodeLimits(const ImageLimits& limits);
    static const ImageLimits& decodeLimits();
    // Asset loader: "<name>.png" or "<name>.jpg" in the asset tree.
    static std::shared_ptr<Texture2D> loadAsset(const std::string& name);
    // A 2x2 white texture shared by everything that has no texture of its own.
    static std::shared_ptr<Texture2D> white();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);  // Alpha8 keeps the alpha
    void setPixels(const std::vector<uint8_t>& bytes);  // width*height*bytesPerPixel() bytes
    const std::vector<uint8_t>& pixels() const;
    // Drops the CPU pixels of an asset picture nobody has written to (they are decoded again
    // from the file when needed); false, keeping them, for any other texture.
    bool releasePixels() const;
    // Whether the CPU copy of the pixels is in memory now.
    bool pixelsResident() const { return resident_; }
    // Marks the pixels changed so the renderer uploads them again.
    void apply() { ++version_; }
    uint64_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    // Renderer-owned GPU handle (0 = not uploaded) and the version it holds.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;

private:
    Texture2D(int width, int height, TextureFormat format, std::string source);  // pixels decoded later
    int width_;
    int height_;
    TextureFormat format_;
    void ensurePixels() const;
    void ownPixels();  // about to be written: decoded, and no longer tied to the file
    mutable std::vector<uint8_t> pixels_;
    mutable bool resident_ = true;
    mutable std::string source_;  // the asset file the pixels can be decoded from again
    uint64_t version_ = 1;
};

}  // namespace cc

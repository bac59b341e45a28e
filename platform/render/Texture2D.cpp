/*
 * Holds texture pixels on the CPU and decodes PNG and JPEG data into them. decode() turns bytes
 * into pixels at once, while loadAsset() checks the file, keeps its path and leaves decoding to
 * ensurePixels(), which the pixel readers call first. Two fields carry that state: resident_ says
 * whether pixels_ is filled, and a non-empty source_ says it can be refilled from disk. Writing
 * clears source_, after which releasePixels() refuses to drop the pixels.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Assets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace cc {

// Sizes below 1 become 1, so there is always a pixel to read. The pixel count relies on width_,
// height_ and format_ being declared before pixels_, since members are initialised in declaration
// order.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 255) {}

namespace {
struct DecodeLimitsSlot {
    ImageLimits limits;
};
}  // namespace

// The limits are also applied when an asset picture is decoded later, so lowering them after
// loadAsset() can turn a picture not yet decoded white.
void Texture2D::setDecodeLimits(const ImageLimits& limits) { Slots::current().get<DecodeLimitsSlot>().limits = limits; }
const ImageLimits& Texture2D::decodeLimits() { return Slots::current().get<DecodeLimitsSlot>().limits; }

namespace {

const std::vector<std::string> kPictureExtensions{".png", ".jpg", ".jpeg", ""};

// The picture's size from its header, within the decode limits; empty, or the reason.
std::string checkHeader(const uint8_t* data, size_t size, int& w, int& h) {
    if (!data || size == 0) return "the picture is empty";
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > 0x7FFFFFFF) return "the picture file is over 2 GB";
    int n = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n))
        return "not a PNG or JPEG picture (" + std::string(stbi_failure_reason()) + ")";
    const ImageLimits& lim = Texture2D::decodeLimits();
    // The product is taken in 64 bits because raised limits could let it overflow an int: 65536 x
    // 65536 is 2^32. A value equal to a limit is accepted.
    if (w > lim.maxWidth || h > lim.maxHeight || int64_t{w} * h > lim.maxPixels)
        return "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the limit of " +
               std::to_string(lim.maxWidth) + "x" + std::to_string(lim.maxHeight) + " (" + std::to_string(lim.maxPixels) +
               " pixels)";
    return "";
}

// RGBA rows bottom first into `out` (w*h*4 bytes); empty, or the reason.
std::string decodeRows(const uint8_t* data, size_t size, int w, int h, std::vector<uint8_t>& out) {
    int dw = 0, dh = 0, n = 0;
    // The final 4 asks stb for RGBA whatever the file holds, so a row is w * 4 bytes.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &dw, &dh, &n, 4);
    if (!px) return "a damaged picture (" + std::string(stbi_failure_reason()) + ")";
    // The copy below trusts w and h, so a differing decoded size could read past the end of px.
    // The buffer belongs to stb and is freed on both ways out.
    if (dw != w || dh != h) {
        stbi_image_free(px);
        return "the picture's size changed";
    }
    // stb gives the top row first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    out.resize(row * static_cast<size_t>(h));
    // Row y lands in row h - 1 - y: with h = 3, the top row 0 goes to row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(h - 1 - y) * row, px + static_cast<size_t>(y) * row, row);
    stbi_image_free(px);
    return "";
}

// The CRC-32 that PNG uses, taken a byte at a time through a table built once, on the first call.
uint32_t crc32(const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A PNG's chunks up to its end, each whole and with a matching checksum: a cut or damaged file
// is refused when it loads, though its pixels are decoded later. (JPEG has no checksums: a
// damaged one is found when decoded.)
std::string checkPngChunks(const uint8_t* d, size_t n) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // An empty result means no objection, so anything without the PNG signature, such as a JPEG,
    // passes through here.
    if (n < 8 || std::memcmp(d, kSignature, 8) != 0) return "";
    auto be32 = [&](size_t at) {
        return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | uint32_t{d[at + 3]};
    };
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes
    // besides the data. A first chunk with 13 data bytes moves at from 8 to 33.
    for (size_t at = 8; at + 12 <= n;) {
        const size_t len = be32(at);
        // The loop condition keeps n - at - 12 from wrapping below zero. With n = 100 and at = 33,
        // up to 55 data bytes fit.
        if (len > n - at - 12) return "a damaged picture (a chunk runs past the end of the file)";
        // The checksum covers type and data but not the length, hence len + 4 bytes starting at at
        // + 4.
        if (crc32(d + at + 4, len + 4) != be32(at + 8 + len)) return "a damaged picture (a chunk's checksum is wrong)";
        if (std::memcmp(d + at + 4, "IEND", 4) == 0) return "";
        at += 12 + len;
    }
    return "a damaged picture (the file ends before its last chunk)";
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::decode(const uint8_t* data, size_t size, const std::string& what,
                                             std::string* whyNot) {
    auto refuse = [&](const std::string& why) -> std::shared_ptr<Texture2D> {
        Log::warning("Image \"" + what + "\" not decoded: " + why);
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    int w = 0, h = 0;
    if (std::string why = checkHeader(data, size, w, h); !why.empty()) return refuse(why);
    // Allocated only after the header has passed the limits. The texture has no source file, so
    // releasePixels() will not drop its pixels.
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->setName(what);
    if (std::string why = decodeRows(data, size, w, h, tex->pixels_); !why.empty()) return refuse(why);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::loadAsset(const std::string& name) {
    auto path = Assets::resolve(name, kPictureExtensions);
    auto bytes = Assets::loadBytes(name, kPictureExtensions);
    if (!path || !bytes) {
        Assets::reportMissing("texture", name);
        return nullptr;
    }
    int w = 0, h = 0;
    std::string why = checkHeader(bytes->data(), bytes->size(), w, h);
    if (why.empty()) why = checkPngChunks(bytes->data(), bytes->size());
    if (!why.empty()) {
        Log::warning("Image \"" + name + "\" not decoded: " + why);
        return nullptr;
    }
    // The constructor taking a source is private, which make_shared cannot reach. The bytes read
    // above are dropped on return; only the path is kept.
    std::shared_ptr<Texture2D> tex(new Texture2D(w, h, TextureFormat::RGBA32, *path));
    tex->setName(name);
    return tex;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, std::string source)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), resident_(false),
      source_(std::move(source)) {}

void Texture2D::ensurePixels() const {
    if (resident_) return;
    // Set before the attempt, so a failed decode is not retried on each read.
    resident_ = true;
    // Starts as a failure: only a successful checkHeader() on bytes actually read empties it, and
    // each later step runs only while it is empty.
    std::string why = "the file cannot be read again";
    std::vector<uint8_t> bytes;
    // Opened at the end so that tellg() gives the file size.
    std::ifstream f(source_, std::ios::binary | std::ios::ate);
    const std::streamoff size = f ? static_cast<std::streamoff>(f.tellg()) : -1;
    if (size > 0 && size <= 0x7FFFFFFF) {
        bytes.resize(static_cast<size_t>(size));
        f.seekg(0);
        if (!f.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
    }
    int w = 0, h = 0;
    if (!bytes.empty()) why = checkHeader(bytes.data(), bytes.size(), w, h);
    // Callers may already have used width_ and height_, so a file replaced by one of another size
    // is refused.
    if (why.empty() && (w != width_ || h != height_)) why = "the picture's size changed";
    if (why.empty()) why = decodeRows(bytes.data(), bytes.size(), w, h, pixels_);
    if (why.empty()) return;
    // The default look: opaque white, as a texture made in code starts.
    Log::warning("Image \"" + name() + "\" not decoded: " + why + "; it stays white");
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
    // Without a source, releasePixels() keeps the white pixels instead of dropping them for
    // another failing decode.
    source_.clear();
}

// Decoding comes first because it needs source_. Were the path kept, a release would discard the
// written pixels and bring back the file's.
void Texture2D::ownPixels() {
    ensurePixels();
    source_.clear();
}

// The reference is to the live buffer, which a later releasePixels() may empty.
const std::vector<uint8_t>& Texture2D::pixels() const {
    ensurePixels();
    return pixels_;
}

bool Texture2D::releasePixels() const {
    if (source_.empty()) return false;
    if (resident_) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(pixels_);
        resident_ = false;
    }
    return true;
}

std::shared_ptr<Texture2D> Texture2D::white() {
    // One object for the whole process, not per Slots, so a change to it shows for everyone who
    // uses it.
    static std::shared_ptr<Texture2D> w = [] {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->setName("white");
        return t;
    }();
    return w;
}

Color Texture2D::getPixel(int x, int y) const {
    ensurePixels();
    // Coordinates outside the picture read the nearest edge pixel, whereas setPixel() ignores
    // them.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp];
    if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ownPixels();
    const size_t bpp = static_cast<size_t>(bytesPerPixel());
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp];
    // Adding 0.5 rounds to nearest: 0.5 becomes 128 and 1 becomes 255. The version is not raised
    // here, so call apply() once the writes are done.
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
    const size_t expected = static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel());
    if (bytes.size() != expected) {
        Log::warning("Texture2D::setPixels: expected " + std::to_string(expected) + " bytes, got " +
                     std::to_string(bytes.size()) + "; ignored");
        return;
    }
    // The whole buffer is replaced, so the file need not be decoded first. Marking the pixels
    // resident stops ensurePixels() from overwriting them.
    source_.clear();
    resident_ = true;
    pixels_ = bytes;
}

}  // namespace cc

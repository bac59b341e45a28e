#pragma once
// A TrueType font rasterised on demand into atlas textures (white, coverage in alpha), one
// glyph per code point and pixel size. Text of any script lays out; code points the font lacks
// show its missing-glyph box.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace cc {
class Texture2D;
}

namespace cc::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct Glyph {
    bool drawable = false;  // false for blanks (space) and when no font is loaded
    int page = 0;
    // Quad relative to the pen on the baseline, pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Texture coordinates (v = 0 at the bottom of the atlas).
    Vector2 uvMin{0}, uvMax{0};
    float advance = 0;
};

class Font : public Object {
public:
    ~Font() override;
    // nullptr (one log line) when the bytes are not a font.
    static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, const std::string& name);
    static std::shared_ptr<Font> fromFile(const std::string& path, const std::string& name);
    // DejaVu Sans (or Bold) from the system's font package, loaded once per engine. Never null:
    // without the file a stand-in with plain metrics lays text out but draws nothing.
    static std::shared_ptr<Font> defaultFont(FontStyle style = FontStyle::Normal);
    // Asset loader: "<name>.ttf" in the asset tree, else the system DejaVu face of that name
    // ("DejaVuSans-Bold"); nullptr (logged once) when neither exists.
    static std::shared_ptr<Font> loadAsset(const std::string& name);

    bool loaded() const { return info_ != nullptr; }
    // Metrics in pixels for a font size (em size in pixels).
    float ascent(int pixelSize) const;
    float descent(int pixelSize) const;  // positive, below the baseline
    float lineHeight(int pixelSize) const;
    float kerning(uint32_t left, uint32_t right, int pixelSize) const;
    const Glyph& glyph(uint32_t codepoint, int pixelSize);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }

    static constexpr int kPageSize = 1024;

private:
    Font() = default;
    bool place(int w, int h, int& px, int& py, int& page);

    std::vector<uint8_t> bytes_;
    void* info_ = nullptr;  // stbtt_fontinfo
    float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0.0f;  // per em
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace cc::ui

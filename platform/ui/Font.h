#pragma once
// One font face (TrueType or OpenType, a face of a collection too), shaped by HarfBuzz and
// rasterised by FreeType on demand into atlas textures (white, coverage in alpha). Glyphs are
// addressed by glyph id, as the shaper gives them, and cached per pixel size. Text that needs
// faces of other scripts reaches them through FontFallback; Font itself knows one face only.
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

namespace detail {
struct FontFace;
}

struct Glyph {
    bool drawable = false;  // false for blanks (space) and when no font is loaded
    int page = 0;
    // Quad relative to the pen on the baseline, pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Texture coordinates (v = 0 at the bottom of the atlas).
    Vector2 uvMin{0}, uvMax{0};
};

class Font : public Object {
public:
    ~Font() override;
    // nullptr (one log line) when the bytes are not a font.
    static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, const std::string& name);
    // nullptr when the file is missing or not a font. `faceIndex` picks a face of a collection.
    static std::shared_ptr<Font> fromFile(const std::string& path, const std::string& name, int faceIndex = 0);
    // DejaVu Sans (or Bold) from the system's font package, loaded once per engine; the head of
    // the fallback chain. Never null: without the file a stand-in with plain metrics lays text
    // out but draws nothing.
    static std::shared_ptr<Font> defaultFont(FontStyle style = FontStyle::Normal);
    // Asset loader: "<name>.ttf" in the asset tree, else the system DejaVu face of that name
    // ("DejaVuSans-Bold"); nullptr (logged once) when neither exists.
    static std::shared_ptr<Font> loadAsset(const std::string& name);

    bool loaded() const { return face_ != nullptr; }
    bool bold() const { return bold_; }
    // Whether the face maps this code point to a glyph of its own.
    bool hasGlyph(uint32_t codepoint) const;
    // Metrics in pixels for a font size (em size in pixels).
    float ascent(int pixelSize) const;
    float descent(int pixelSize) const;  // positive, below the baseline
    float lineHeight(int pixelSize) const;
    // Pixels per font unit at this size: shaped advances come in font units.
    float scale(int pixelSize) const;
    // The rasterised glyph of a shaped glyph id; rendered into the atlas on first use.
    const Glyph& glyph(uint32_t glyphId, int pixelSize);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
    detail::FontFace* face() const { return face_.get(); }

    // Atlas pages are small: a scene's text (digits, captions, a few sizes) fills a fraction of
    // one, and every page costs its pixels twice, on the CPU and in the driver. A glyph too big
    // for one gets a page of the large size.
    static constexpr int kPageSize = 512;
    static constexpr int kLargePageSize = 1024;

private:
    friend class FontFallback;
    Font() = default;
    // Lays text out with plain metrics and draws nothing: what remains without a font file.
    static std::shared_ptr<Font> standIn(const std::string& name, bool bold);
    static std::shared_ptr<Font> fromFace(std::unique_ptr<detail::FontFace> face, const std::string& name);
    bool place(int w, int h, int& px, int& py, int& page);

    std::unique_ptr<detail::FontFace> face_;
    bool bold_ = false;
    float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0.0f;  // per em
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace cc::ui

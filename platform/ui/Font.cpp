#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Assets.h"
#include "platform/render/Texture2D.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace cc::ui {

namespace {
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

struct DefaultFonts {
    std::shared_ptr<Font> faces[2];
    bool tried[2] = {false, false};
};

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

stbtt_fontinfo* info(void* p) { return static_cast<stbtt_fontinfo*>(p); }
int clampSize(int px) { return std::clamp(px, 1, 512); }
}  // namespace

Font::~Font() { delete info(info_); }

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    std::shared_ptr<Font> f(new Font());
    f->setName(name);
    f->bytes_ = std::move(bytes);
    auto* fi = new stbtt_fontinfo();
    const int offset = f->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(f->bytes_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(fi, f->bytes_.data(), offset)) {
        delete fi;
        Log::warning("Font \"" + name + "\" is not a readable TrueType font");
        return nullptr;
    }
    f->info_ = fi;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(fi, &asc, &desc, &gap);
    const float em = stbtt_ScaleForMappingEmToPixels(fi, 1.0f);
    f->ascent_ = asc * em;
    f->descent_ = -desc * em;
    f->lineGap_ = gap * em;
    return f;
}

std::shared_ptr<Font> Font::fromFile(const std::string& path, const std::string& name) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;
    return fromBytes(std::move(*bytes), name);
}

std::shared_ptr<Font> Font::defaultFont(FontStyle style) {
    auto& d = Slots::current().get<DefaultFonts>();
    const int i = (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ? 1 : 0;
    if (!d.tried[i]) {
        d.tried[i] = true;
        const std::string file = i ? "DejaVuSans-Bold" : "DejaVuSans";
        d.faces[i] = fromFile(std::string(kSystemFontDir) + file + ".ttf", file);
        if (!d.faces[i]) {
            Log::warning("Font \"" + file + "\" not found in " + kSystemFontDir + "; text is laid out but not drawn");
            d.faces[i].reset(new Font());
            d.faces[i]->setName(file);
        }
    }
    return d.faces[i];
}

std::shared_ptr<Font> Font::loadAsset(const std::string& name) {
    if (auto bytes = Assets::loadBytes(name, {".ttf"})) return fromBytes(std::move(*bytes), name);
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos)
        if (auto f = fromFile(std::string(kSystemFontDir) + name + ".ttf", name)) return f;
    Assets::reportMissing("font", name);
    return nullptr;
}

float Font::ascent(int px) const { return ascent_ * static_cast<float>(clampSize(px)); }
float Font::descent(int px) const { return descent_ * static_cast<float>(clampSize(px)); }
float Font::lineHeight(int px) const { return (ascent_ + descent_ + lineGap_) * static_cast<float>(clampSize(px)); }

float Font::kerning(uint32_t left, uint32_t right, int px) const {
    if (!info_) return 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(info(info_), static_cast<float>(clampSize(px)));
    return stbtt_GetCodepointKernAdvance(info(info_), static_cast<int>(left), static_cast<int>(right)) * scale;
}

bool Font::place(int w, int h, int& px, int& py, int& page) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w > kPageSize) {
        shelfX_ = 0;
        shelfY_ += shelfH_;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {
        auto tex = std::make_shared<Texture2D>(kPageSize, kPageSize);
        tex->setName(name() + " atlas " + std::to_string(pages_.size()));
        std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 255);
        for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
        tex->setPixels(clear);
        tex->wrapMode = WrapMode::Clamp;
        pages_.push_back(tex);
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    px = shelfX_;
    py = shelfY_;
    page = static_cast<int>(pages_.size()) - 1;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Glyph& Font::glyph(uint32_t cp, int pixelSize) {
    const int px = clampSize(pixelSize);
    const uint64_t key = (static_cast<uint64_t>(cp) << 10) | static_cast<uint64_t>(px);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!info_) {
        g.advance = (cp == ' ' ? 0.28f : 0.55f) * static_cast<float>(px);
        return glyphs_.emplace(key, g).first->second;
    }
    stbtt_fontinfo* fi = info(info_);
    const float scale = stbtt_ScaleForMappingEmToPixels(fi, static_cast<float>(px));
    const int index = stbtt_FindGlyphIndex(fi, static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(fi, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(fi, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    int ax = 0, ay = 0, page = 0;
    if (w > 0 && h > 0 && place(w + 2, h + 2, ax, ay, page)) {
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(fi, bitmap.data(), w, h, w, scale, scale, index);
        Texture2D& tex = *pages_[static_cast<size_t>(page)];
        // Atlas rows are kept bottom first; the bitmap comes top first.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = bitmap[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] / 255.0f;
                tex.setPixel(ax + 1 + x, kPageSize - 1 - (ay + 1 + y), Color(1, 1, 1, a));
            }
        tex.apply();
        const float inv = 1.0f / kPageSize;
        g.drawable = true;
        g.page = page;
        g.x0 = static_cast<float>(x0);
        g.y0 = static_cast<float>(y0);
        g.x1 = static_cast<float>(x1);
        g.y1 = static_cast<float>(y1);
        g.uvMin = {(ax + 1) * inv, 1.0f - (ay + 1 + h) * inv};
        g.uvMax = {(ax + 1 + w) * inv, 1.0f - (ay + 1) * inv};
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace cc::ui

/*
 * Turns font bytes or files into a FreeType face paired with a HarfBuzz font, and turns shaped
 * glyph ids into rectangles of atlas textures. The loaders open both halves of a face and end in
 * fromFace, which keeps the metrics per em so that one Font serves every pixel size. A glyph
 * request tries the cache, then sets the size, renders, asks place() for room and copies the
 * pixels. All sizes of a font share its pages and its one shelf position.
 */
#include "platform/ui/Font.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/FontFallback.h"
#include "platform/ui/detail/FontFace.h"

namespace cc::ui {

namespace {
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// One FreeType library for the process: faces are freed before it, and it holds no game state.
FT_Library library() {
    // The initialiser runs once, so a failed start is logged once; the handle then stays null,
    // which both loaders test before opening a face.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::error("FreeType could not start; text is laid out but not drawn");
        return l;
    }();
    return lib;
}

int clampSize(int px) { return std::clamp(px, 1, 512); }
}  // namespace

namespace detail {
FontFace::~FontFace() {
    // The HarfBuzz font may refer to the bytes member, which is freed after this body. A loader
    // that gives up halfway leaves hb unset, hence the tests.
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
}
}  // namespace detail

// Defined here because the header only declares FontFace, and unique_ptr needs the complete type
// to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::fromFace(std::unique_ptr<detail::FontFace> face, const std::string& name) {
    std::shared_ptr<Font> f(new Font());
    f->setName(name);
    FT_Face ft = face->ft;
    // The value is a divisor here and in scale(), so zero is replaced.
    face->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
    const auto upem = static_cast<int>(face->unitsPerEm);
    // With the scale equal to the em, shaped advances come out in font units and do not depend on
    // the pixel size.
    hb_font_set_scale(face->hb, upem, upem);
    const float em = 1.0f / static_cast<float>(face->unitsPerEm);
    f->ascent_ = static_cast<float>(ft->ascender) * em;
    f->descent_ = static_cast<float>(-ft->descender) * em;
    // FreeType's descender is normally negative: height 2500, ascender 1900 and descender -500
    // leave a gap of 100 units. A negative gap counts as none.
    f->lineGap_ = std::max(0.0f, static_cast<float>(ft->height - ft->ascender + ft->descender) * em);
    f->bold_ = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f->face_ = std::move(face);
    return f;
}

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    auto face = std::make_unique<detail::FontFace>();
    // FreeType and the read-only blob both point into this buffer without copying it, so the face
    // must own it for as long as they live.
    face->bytes = std::move(bytes);
    const auto* data = face->bytes.data();
    const auto size = static_cast<FT_Long>(face->bytes.size());
    if (!library() || face->bytes.size() < 12 || FT_New_Memory_Face(library(), data, size, 0, &face->ft) != 0 ||
        !FT_IS_SCALABLE(face->ft)) {
        Log::warning("Font \"" + name + "\" is not a readable TrueType font");
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    face->hb = hb_font_create(hbFace);
    // The font holds its own reference to the face, and the face to the blob, so these calls only
    // give up the local ones.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return fromFace(std::move(face), name);
}

std::shared_ptr<Font> Font::fromFile(const std::string& path, const std::string& name, int faceIndex) {
    auto face = std::make_unique<detail::FontFace>();
    // FreeType reads the file as it needs it and HarfBuzz maps it, so a large collection costs
    // little until its glyphs are drawn.
    if (!library() || FT_New_Face(library(), path.c_str(), faceIndex, &face->ft) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face->ft)) {
        Log::warning("Font \"" + name + "\" is not a readable TrueType font");
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return nullptr;
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    face->hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return fromFace(std::move(face), name);
}

std::shared_ptr<Font> Font::defaultFont(FontStyle style) { return FontFallback::primary(style); }

std::shared_ptr<Font> Font::standIn(const std::string& name, bool bold) {
    std::shared_ptr<Font> f(new Font());
    f->setName(name);
    f->bold_ = bold;
    return f;
}

std::shared_ptr<Font> Font::loadAsset(const std::string& name) {
    if (auto bytes = Assets::loadBytes(name, {".ttf"})) return fromBytes(std::move(*bytes), name);
    // The name becomes part of a path, so one with a slash or ".." is not looked up in the system
    // directory.
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos)
        if (auto f = fromFile(std::string(kSystemFontDir) + name + ".ttf", name)) return f;
    Assets::reportMissing("font", name);
    return nullptr;
}

bool Font::hasGlyph(uint32_t cp) const { return face_ && FT_Get_Char_Index(face_->ft, cp) != 0; }

float Font::ascent(int px) const { return ascent_ * static_cast<float>(clampSize(px)); }
float Font::descent(int px) const { return descent_ * static_cast<float>(clampSize(px)); }
float Font::lineHeight(int px) const { return (ascent_ + descent_ + lineGap_) * static_cast<float>(clampSize(px)); }
float Font::scale(int px) const {
    // At 32 pixels and 2048 units per em this is 1/64, so an advance of 1024 units is 16 pixels.
    return static_cast<float>(clampSize(px)) / static_cast<float>(face_ ? face_->unitsPerEm : 1000);
}

bool Font::place(int w, int h, int& px, int& py, int& page) {
    // Shelf packing: glyphs go left to right, and a full row starts a new shelf below its tallest
    // glyph. Only the last page is filled; room left on earlier pages is not used again.
    if (w > kLargePageSize || h > kLargePageSize) return false;
    const int size = pages_.empty() ? 0 : pages_.back()->width();
    if (pages_.empty() || shelfX_ + w > size) {
        shelfX_ = 0;
        shelfY_ += shelfH_;
        shelfH_ = 0;
    }
    // Tested after the shelf has moved, so a glyph that fits neither beside nor below the others
    // opens a page and resets the shelf.
    if (pages_.empty() || shelfY_ + h > size || w > size) {
        // Coverage only: a quarter of an RGBA page, on the CPU and in the driver.
        const int n = w > kPageSize || h > kPageSize ? kLargePageSize : kPageSize;
        auto tex = std::make_shared<Texture2D>(n, n, TextureFormat::Alpha8);
        tex->setName(name() + " atlas " + std::to_string(pages_.size()));
        tex->setPixels(std::vector<uint8_t>(static_cast<size_t>(n) * static_cast<size_t>(n), 0));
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

const Glyph& Font::glyph(uint32_t glyphId, int pixelSize) {
    const int px = clampSize(pixelSize);
    // The clamped size is at most 512 and fits in the low 10 bits, so no two pairs of id and size
    // share a key. References returned from the map stay valid when it grows.
    const uint64_t key = (static_cast<uint64_t>(glyphId) << 10) | static_cast<uint64_t>(px);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!face_) return glyphs_.emplace(key, g).first->second;
    FT_Face ft = face_->ft;
    // The size is state of the FreeType face, shared by all requests, so it must match before a
    // glyph is loaded.
    if (face_->sizeSet != px) {
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(px));
        face_->sizeSet = px;
    }
    if (FT_Load_Glyph(ft, glyphId, FT_LOAD_TARGET_LIGHT) != 0 || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_LIGHT) != 0)
        return glyphs_.emplace(key, g).first->second;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int ax = 0, ay = 0, page = 0;
    // Two extra pixels each way leave an empty border of one pixel, which keeps filtered sampling
    // from picking up a neighbour.
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && place(w + 2, h + 2, ax, ay, page)) {
        Texture2D& tex = *pages_[static_cast<size_t>(page)];
        const int size = tex.width();
        // Atlas rows are kept bottom first; the bitmap comes top first.
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, which may differ from the width.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < w; ++x) tex.setPixel(ax + 1 + x, size - 1 - (ay + 1 + y), Color(1, 1, 1, row[x] / 255.0f));
        }
        tex.apply();
        const float inv = 1.0f / static_cast<float>(size);
        g.drawable = true;
        g.page = page;
        g.x0 = static_cast<float>(ft->glyph->bitmap_left);
        // bitmap_top counts upwards from the baseline, while the quad's y runs down: a top of 12
        // and a height of 15 give y from -12 to 3.
        g.y0 = static_cast<float>(-ft->glyph->bitmap_top);
        g.x1 = g.x0 + static_cast<float>(w);
        g.y1 = g.y0 + static_cast<float>(h);
        // With a page of 512, ay 0 and h 10, the pixels fill rows 501 to 510, and v runs from
        // 501/512 to 511/512.
        g.uvMin = {(ax + 1) * inv, 1.0f - (ay + 1 + h) * inv};
        g.uvMax = {(ax + 1 + w) * inv, 1.0f - (ay + 1) * inv};
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace cc::ui

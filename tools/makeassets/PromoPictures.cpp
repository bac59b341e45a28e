// Pictures of the cross-promotion spots: the soft backdrop behind the "please wait" spinner
// while a spot asks for its link, and the rounded frame laid over the shop spot's picture.
// Each picture is shaded per pixel from a signed distance (negative inside), four samples a
// pixel, so edges stay smooth at any size the screen-size rule picks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ImageWrite.h"
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

namespace {

// Distance from (x, y) to a rounded square of half side `half` and corner `radius`, centred at c.
float roundedSquare(float x, float y, float c, float half, float radius) {
    const float qx = std::max(std::fabs(x - c) - (half - radius), 0.0f);
    const float qy = std::max(std::fabs(y - c) - (half - radius), 0.0f);
    const float inner = std::min(std::max(std::fabs(x - c), std::fabs(y - c)) - (half - radius), 0.0f);
    return std::hypot(qx, qy) + inner - radius;
}

// A picture whose every pixel is `shade` sampled at four points and averaged (premultiplied).
std::vector<uint8_t> shadePicture(int size, const std::function<Color(float, float)>& shade) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float offsets[2] = {0.25f, 0.75f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (float oy : offsets)
                for (float ox : offsets) {
                    const Color c = shade(static_cast<float>(x) + ox, static_cast<float>(y) + oy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / 4);
        }
    return px;
}

// Coverage of a shape at signed distance d (one pixel of soft edge).
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A cream disc with a coconut-brown rim and a faint drop shadow: the spinner's dots read on it
// over any scene.
Color spinnerBackdrop(float x, float y) {
    const float c = 64, radius = 58;
    const float d = std::hypot(x - c, y - c) - radius;
    const float shadow = std::clamp(1.0f - (std::hypot(x - c, y - c - 3) - radius) / 5.0f, 0.0f, 1.0f) * 0.25f;
    if (d > 0) return Color(0.15f, 0.1f, 0.05f, shadow * cover(-d + 2));
    const Color cream(1.0f, 0.97f, 0.88f, 0.92f), rim(0.6f, 0.38f, 0.18f, 1.0f);
    const float rimWeight = std::clamp(1.0f - std::fabs(d + 3) / 2.5f, 0.0f, 1.0f);
    Color out = Color::lerp(cream, rim, rimWeight);
    out.a = std::max(out.a * cover(d), shadow);
    return out;
}

// White border of a rounded square with a thin sunny-yellow inner line; the middle is clear so
// the picture shows through, and the picture's corners are rounded off under it.
Color spotFrame(float x, float y) {
    const float c = 80, outerHalf = 78, innerHalf = 64;
    const float outer = roundedSquare(x, y, c, outerHalf, 22);
    const float inner = roundedSquare(x, y, c, innerHalf, 14);
    const float shadow = cover(roundedSquare(x, y - 2, c, outerHalf, 22) / 3.0f) * 0.3f;
    if (outer > 0) return Color(0.1f, 0.1f, 0.2f, shadow);
    if (inner < -1.5f) return Color::clear();
    const Color white(1, 1, 1, 1), sun(1.0f, 0.78f, 0.2f, 1.0f);
    const float line = std::clamp(1.0f - std::fabs(inner + 0.2f) / 1.6f, 0.0f, 1.0f);
    Color out = Color::lerp(white, sun, line);
    out.a = cover(outer) * std::clamp(inner + 1.5f, 0.0f, 1.0f) + (1 - cover(outer)) * shadow;
    return out;
}

void write(const std::string& outDir, const std::string& name, int size, const std::function<Color(float, float)>& shade,
           Report& report) {
    const std::filesystem::path p = std::filesystem::path(outDir) / (name + ".png");
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ImageWrite::writePng(p.string(), size, size, shadePicture(size, shade))) ++report.textures;
    else report.failed.push_back(p.string());
}

}  // namespace

void writePromoPictures(const std::string& outDir, Report& report) {
    write(outDir, "promo/spinner_backdrop", 128, spinnerBackdrop, report);
    write(outDir, "promo/spot_frame", 160, spotFrame, report);
}

}  // namespace cc::makeassets

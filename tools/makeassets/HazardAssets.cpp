// Sounds and pictures of the track hazards, under "hazards/": a mine's bang, a catapult's
// twang, a totem's wooden knock, the crunches of a wreck and its sighing "oh-oh" voices, the
// pop of a prop that bursts; a smoke puff and a spark for their effects and the totem's two
// faces (lit while it still holds its coin, grey once it has dropped it).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/render/ImageWrite.h"
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

namespace {
constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// One clip being mixed: partials and filtered noise, each with its own decay.
struct Clip {
    std::vector<float> s;
    uint32_t seed;
    Clip(float seconds, uint32_t noiseSeed) : s(static_cast<size_t>(seconds * kRate), 0.0f), seed(noiseSeed) {}
    float white() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 9) & 0x7fff) / 16384.0f - 1.0f;
    }
    // Noise through a one-pole low-pass whose cut-off falls from `bright` to `dark` (0..1).
    void rumble(float at, float len, float amp, float bright, float dark, float decay) {
        float low = 0;
        const int a = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
        for (int i = 0; i < n && a + i < static_cast<int>(s.size()); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            low += (white() - low) * (bright + (dark - bright) * u);
            const float env = std::min(1.0f, u * len / 0.004f) * std::exp(-u * decay);
            s[static_cast<size_t>(a + i)] += low * amp * env;
        }
    }
    // A sine sweeping from f0 to f1 with an exponential decay; `wobble` adds vibrato (Hz).
    void sweep(float at, float len, float f0, float f1, float amp, float decay, float wobble = 0) {
        double phase = 0;
        const int a = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
        for (int i = 0; i < n && a + i < static_cast<int>(s.size()); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float t = static_cast<float>(i) / kRate;
            const float f = f0 * std::pow(f1 / f0, u) * (1.0f + 0.03f * std::sin(static_cast<float>(kTwoPi) * wobble * t));
            phase += f / kRate;
            const float env = std::min(1.0f, u * len / 0.01f) * std::exp(-u * decay) * std::min(1.0f, (1 - u) * len / 0.03f);
            s[static_cast<size_t>(a + i)] += static_cast<float>(std::sin(phase * kTwoPi) + 0.3 * std::sin(2 * phase * kTwoPi)) * amp * env;
        }
    }
};

struct Image {
    int w, h;
    std::vector<uint8_t> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 4), 0) {}
    // Every pixel from f(u, v) with u, v in -1..1 (v up), as RGBA 0..1.
    template <class F>
    void fill(F f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
                const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2;
                const std::array<float, 4> c = f(u, v);
                for (size_t k = 0; k < 4; ++k)
                    px[static_cast<size_t>((y * w + x) * 4) + k] =
                        static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            }
    }
};

// The totem's face: a carved block with two eyes and a smile, bright or grey.
std::array<float, 4> totemFace(float u, float v, bool lit) {
    const float r = lit ? 0.95f : 0.55f, g = lit ? 0.55f : 0.52f, b = lit ? 0.2f : 0.5f;
    const bool eye = std::hypot(std::fabs(u) - 0.38f, v - 0.35f) < 0.16f;
    const bool smile = std::fabs(std::hypot(u, v + 0.05f) - 0.5f) < 0.07f && v < -0.15f;
    const bool groove = std::fabs(std::fmod(v + 1.0f, 0.5f) - 0.25f) > 0.235f;
    const float shade = eye || smile ? 0.25f : groove ? 0.7f : 1.0f;
    return {r * shade, g * shade, b * shade, 1.0f};
}
}  // namespace

void writeHazardAssets(const std::string& outDir, Report& report) {
    const std::filesystem::path dir = std::filesystem::path(outDir) / "hazards";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    auto sound = [&](const std::string& name, const Clip& c) {
        const auto bytes = encodeWav(c.s, kRate);
        std::ofstream f(dir / (name + ".wav"), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (f) ++report.sounds;
        else report.failed.push_back((dir / (name + ".wav")).string());
    };
    auto picture = [&](const std::string& name, const Image& i) {
        if (ImageWrite::writePng((dir / (name + ".png")).string(), i.w, i.h, i.px)) ++report.textures;
        else report.failed.push_back((dir / (name + ".png")).string());
    };

    {
        Clip bang(1.2f, 17);  // a soft, round "boom": low noise and a falling thump
        bang.rumble(0, 1.2f, 0.5f, 0.5f, 0.02f, 5.0f);
        bang.sweep(0, 0.5f, 120, 40, 0.35f, 4.0f);
        sound("explosion", bang);
    }
    {
        Clip twang(0.7f, 3);  // the catapult's arm: a springy "boing"
        twang.sweep(0, 0.7f, 180, 520, 0.45f, 3.0f, 9.0f);
        sound("catapult", twang);
    }
    {
        Clip knock(0.5f, 5);  // wood: two quick hollow tones
        knock.sweep(0, 0.25f, 420, 380, 0.5f, 9.0f);
        knock.sweep(0.08f, 0.3f, 630, 600, 0.3f, 10.0f);
        knock.rumble(0, 0.05f, 0.3f, 0.6f, 0.3f, 6.0f);
        sound("totem", knock);
    }
    for (int i = 0; i < 3; ++i) {
        Clip crunch(0.45f, 100 + static_cast<uint32_t>(i));  // sheet metal folding
        crunch.rumble(0, 0.45f, 0.6f, 0.7f, 0.1f, 6.0f + static_cast<float>(i));
        crunch.sweep(0, 0.3f, 300.0f + 60.0f * static_cast<float>(i), 150, 0.2f, 6.0f);
        sound("crunch" + std::to_string(i), crunch);
    }
    const float voices[3][2] = {{520, 390}, {440, 330}, {600, 450}};
    for (int i = 0; i < 3; ++i) {
        Clip oh(0.8f, 40);  // "oh-oh": two falling sung notes
        oh.sweep(0, 0.3f, voices[i][0], voices[i][0] * 0.97f, 0.35f, 1.0f, 5.5f);
        oh.sweep(0.34f, 0.42f, voices[i][1], voices[i][1] * 0.9f, 0.35f, 1.5f, 5.5f);
        sound("damaged" + std::to_string(i), oh);
    }
    {
        Clip pop(0.35f, 9);  // a prop bursting: a bright pop and scattering bits
        pop.rumble(0, 0.35f, 0.6f, 0.9f, 0.2f, 8.0f);
        pop.sweep(0, 0.12f, 900, 300, 0.35f, 5.0f);
        sound("burst", pop);
    }

    Image smoke(32, 32);  // a soft grey puff, alpha falling off to the edge
    smoke.fill([](float u, float v) -> std::array<float, 4> {
        const float d = std::hypot(u, v);
        return {0.85f, 0.85f, 0.85f, std::pow(std::max(0.0f, 1.0f - d), 1.5f)};
    });
    picture("smoke", smoke);
    Image spark(16, 16);  // a warm four-pointed star
    spark.fill([](float u, float v) -> std::array<float, 4> {
        const float star = std::max(0.0f, 1.0f - std::fabs(u) * std::fabs(v) * 12.0f - std::hypot(u, v) * 0.6f);
        return {1.0f, 0.85f, 0.4f, star};
    });
    picture("spark", spark);
    for (bool lit : {true, false}) {
        Image face(64, 64);
        face.fill([lit](float u, float v) { return totemFace(u, v, lit); });
        picture(lit ? "totem_active" : "totem_used", face);
    }
}

}  // namespace cc::makeassets

// Short synthesised sounds: engine loop, coin, beep, horn, voice cues, jingles, ambience, the
// race pickups (clock, helmet, boost), the stunt cheers and the boost bar's roar, the menu
// music and the menu buttons. Cues and jingles are plucked or sung (soft harmonics with a
// decay) rather than plain tones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/core/Math.h"
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

namespace {
constexpr int kRate = 22050;

struct Synth {
    std::vector<float> s;
    explicit Synth(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
    // A tone from t0 for `len` seconds, frequency f0 gliding to f1, with a short attack and release.
    void tone(float t0, float len, float f0, float f1, float amp, bool square = false) {
        double phase = 0;
        const int start = static_cast<int>(t0 * kRate), n = static_cast<int>(len * kRate);
        for (int i = 0; i < n && start + i < static_cast<int>(s.size()); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(n);
            phase += (f0 + (f1 - f0) * t) / kRate;
            float v = static_cast<float>(std::sin(phase * 2 * M_PI));
            if (square) v = v >= 0 ? 0.6f : -0.6f;
            float env = std::min({1.0f, t * len * 200.0f, (1 - t) * len * 60.0f});
            s[static_cast<size_t>(start + i)] += v * amp * env;
        }
    }
    // A soft plucked note (a marimba or ukulele): a few harmonics that fade faster the higher
    // they are, a 5 ms attack and an exponential decay. Samples past the end wrap round when
    // `wrap` is set, so a loop's last notes ring into its start.
    void pluck(float t0, float f, float len, float amp, float bright = 0.5f, bool wrap = false) {
        const int start = static_cast<int>(t0 * kRate), n = static_cast<int>(len * kRate);
        const int total = static_cast<int>(s.size());
        for (int i = 0; i < n; ++i) {
            int at = start + i;
            if (at >= total) {
                if (!wrap) break;
                at %= total;
            }
            const float t = static_cast<float>(i) / kRate;
            const float env = std::min(1.0f, t / 0.005f) * std::exp(-t * 5.0f / len) * std::min(1.0f, (len - t) / 0.02f);
            float v = 0.0f;
            for (int h = 1; h <= 4; ++h) {
                const float partial = (h == 1 ? 1.0f : bright / static_cast<float>(h * h)) * std::exp(-t * 3.0f * static_cast<float>(h - 1));
                v += partial * static_cast<float>(std::sin(2.0 * M_PI * f * static_cast<double>(h) * t));
            }
            s[static_cast<size_t>(at)] += v * amp * env;
        }
    }
    // A sung syllable: the pitch follows `contour` (frequencies spread evenly over the note) with
    // a light vibrato, a round vowel from three soft harmonics, gentle attack and release.
    void voice(float t0, float len, const std::vector<float>& contour, float amp) {
        const int start = static_cast<int>(t0 * kRate), n = static_cast<int>(len * kRate);
        double phase = 0;
        for (int i = 0; i < n && start + i < static_cast<int>(s.size()); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float pos = u * static_cast<float>(contour.size() - 1);
            const auto k = std::min(static_cast<size_t>(pos), contour.size() - 2);
            const float f = Mathf::Lerp(contour[k], contour[k + 1], Mathf::SmoothStep(0.0f, 1.0f, pos - static_cast<float>(k)));
            const float t = static_cast<float>(i) / kRate;
            phase += f * (1.0f + 0.012f * std::sin(t * 2.0f * Mathf::PI * 5.5f)) / kRate;
            const double a = phase * 2 * M_PI;
            const float v = static_cast<float>(std::sin(a) + 0.35 * std::sin(2 * a) + 0.12 * std::sin(3 * a));
            const float env = std::min({1.0f, u * len / 0.04f, (1.0f - u) * len / 0.12f});
            s[static_cast<size_t>(start + i)] += v * amp * env;
        }
    }
    void noise(float t0, float len, float amp, uint32_t seed) {
        const int start = static_cast<int>(t0 * kRate), n = static_cast<int>(len * kRate);
        float lp = 0;
        for (int i = 0; i < n && start + i < static_cast<int>(s.size()); ++i) {
            seed = seed * 1664525u + 1013904223u;
            float white = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2 - 1;
            lp += (white - lp) * 0.08f;  // soft, like wind and surf
            float t = static_cast<float>(i) / static_cast<float>(n);
            float swell = 0.6f + 0.4f * std::sin(t * 6.2832f * 2.0f);
            s[static_cast<size_t>(start + i)] += lp * amp * swell * std::min({1.0f, t * 20, (1 - t) * 20});
        }
    }
};
// The race's pickups and stunts, each told apart by ear: a clock ticks and chimes, a helmet
// plays a little fanfare, a boost swooshes upwards, the four stunt cheers are different
// "wow"-like glides, and the boost bar roars in a seamless loop.
template <typename Write>
void writeRaceSounds(Write& write) {
    {
        Synth c(0.45f);
        c.tone(0, 0.05f, 1800, 1800, 0.3f, true);
        c.tone(0.09f, 0.05f, 1500, 1500, 0.3f, true);
        c.tone(0.18f, 0.27f, 1568, 1568, 0.45f);
        c.tone(0.18f, 0.27f, 2093, 2093, 0.2f);
        write("clockpick", c);
    }
    {
        Synth hp(0.6f);
        const float notes[] = {523, 784, 1047};
        for (int i = 0; i < 3; ++i) hp.tone(static_cast<float>(i) * 0.12f, 0.3f - 0.04f * static_cast<float>(i), notes[i], notes[i], 0.35f);
        hp.tone(0.36f, 0.24f, 1319, 1319, 0.3f);
        write("helmetpick", hp);
    }
    {
        Synth b(0.5f);
        b.noise(0, 0.5f, 0.5f, 77);
        b.tone(0, 0.5f, 220, 880, 0.35f);
        b.tone(0, 0.5f, 330, 1320, 0.15f);
        write("boostpick", b);
    }
    // Cheers: a rise and a fall, each at its own pitch and pace.
    const float cheer[4][3] = {{330, 520, 0.25f}, {420, 300, 0.2f}, {300, 600, 0.3f}, {500, 380, 0.18f}};
    for (int n = 0; n < 4; ++n) {
        Synth v(0.8f);
        const float f0 = cheer[n][0], f1 = cheer[n][1], half = cheer[n][2];
        v.tone(0, half, f0, f1, 0.38f);
        v.tone(half, 0.6f - half, f1, f0 * 0.85f, 0.34f);
        v.tone(0, 0.6f, f0 * 2.0f, f1 * 2.0f, 0.08f);
        write("stunt" + std::to_string(n), v);
    }
    {
        Synth r(1.0f);  // whole cycles of 90 Hz and 180 Hz, as the engine loop
        r.tone(0, 1.0f, 90, 90, 0.25f, true);
        r.tone(0, 1.0f, 180, 180, 0.12f);
        write("boost", r);
    }
}
// The menus: a gentle island loop (plucked chords over a soft bass, a shaker on the off-beats)
// and the button sounds: a soft pop for a press, a whoosh for the next car, a sparkle for a
// purchase and a low "boop" for a car that is still locked.
template <typename Write>
void writeMenuSounds(Write& write) {
    {
        const float beat = 0.5f;  // 120 beats a minute, four bars of four: a seamless 8 s loop
        Synth m(16 * beat);
        const float chords[4][3] = {{262, 330, 392}, {220, 262, 330}, {175, 220, 262}, {196, 247, 294}};
        const float bass[4] = {131, 110, 87, 98};
        for (int bar = 0; bar < 4; ++bar) {
            const float t0 = static_cast<float>(bar) * 4 * beat;
            for (int e = 0; e < 8; ++e) {
                const int up[8] = {0, 1, 2, 1, 0, 1, 2, 1};
                const float f = chords[bar][up[e]] * (e == 2 || e == 6 ? 2.0f : 1.0f);
                m.pluck(t0 + static_cast<float>(e) * beat * 0.5f, f * 2.0f, 0.5f, 0.11f, 0.6f, true);
            }
            m.pluck(t0, bass[bar], 0.9f, 0.2f, 0.2f, true);
            m.pluck(t0 + 2 * beat, bass[bar] * 1.5f, 0.9f, 0.16f, 0.2f, true);
            // A melody note on each bar's last beat.
            m.pluck(t0 + 3 * beat, chords[bar][2] * 4.0f, 0.6f, 0.06f, 0.3f, true);
        }
        for (int b = 0; b < 16; ++b) m.noise(static_cast<float>(b) * beat + beat * 0.5f, 0.06f, 0.05f, 400u + static_cast<uint32_t>(b));
        write("menumusic", m);
    }
    {
        Synth c(0.15f);
        c.pluck(0, 740, 0.14f, 0.4f, 0.3f);
        write("buttonclick", c);
        Synth w(0.35f);
        w.noise(0, 0.3f, 0.25f, 321);
        w.pluck(0, 523, 0.15f, 0.15f, 0.2f);
        w.pluck(0.08f, 784, 0.22f, 0.15f, 0.2f);
        write("carstep", w);
        Synth b(0.7f);
        const float notes[] = {1047, 1319, 1568, 2093};
        for (int i = 0; i < 4; ++i) b.pluck(static_cast<float>(i) * 0.07f, notes[i], 0.4f, 0.25f, 0.8f);
        write("buy", b);
        Synth l(0.4f);
        l.pluck(0, 262, 0.18f, 0.4f, 0.2f);
        l.pluck(0.16f, 220, 0.22f, 0.4f, 0.2f);
        write("locked", l);
    }
}
}  // namespace

std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(t[i]);
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out[at++] = static_cast<unsigned char>(v);
        out[at++] = static_cast<unsigned char>(v >> 8);
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(Mathf::Clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

void writeSounds(const std::string& outDir, Report& report) {
    auto write = [&](const std::string& name, const Synth& syn) {
        std::filesystem::path p = std::filesystem::path(outDir) / (name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        auto bytes = encodeWav(syn.s, kRate);
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (f) ++report.sounds;
        else report.failed.push_back(p.string());
    };
    {
        Synth e(1.0f);  // loops seamlessly: whole cycles of 60 Hz and 120 Hz
        e.tone(0, 1.0f, 60, 60, 0.35f, true);
        e.tone(0, 1.0f, 120, 120, 0.15f);
        write("engine", e);
    }
    {
        Synth c(0.45f);  // a two-note bell
        c.pluck(0, 988, 0.2f, 0.35f, 0.8f);
        c.pluck(0.07f, 1319, 0.38f, 0.4f, 0.8f);
        write("coin", c);
        write("coinpick", c);
    }
    {
        Synth b(0.3f);
        b.pluck(0, 880, 0.3f, 0.45f, 0.6f);
        write("beep", b);
        Synth go(0.6f);
        go.pluck(0, 1319, 0.6f, 0.45f, 0.7f);
        go.pluck(0, 1760, 0.5f, 0.25f, 0.5f);
        write("beep_go", go);
    }
    {
        Synth h(0.6f);
        h.tone(0, 0.6f, 392, 392, 0.35f, true);
        h.tone(0, 0.6f, 494, 494, 0.25f, true);
        write("horn", h);
    }
    {
        Synth s(1.2f);
        const float notes[] = {523, 659, 784, 1047};
        for (int i = 0; i < 4; ++i) s.pluck(static_cast<float>(i) * 0.16f, notes[i], 0.6f, 0.35f, 0.7f);
        s.pluck(0.48f, 1319, 0.7f, 0.2f, 0.4f);
        write("success", s);
        for (int stars = 1; stars <= 3; ++stars) {
            Synth st(0.6f + 0.25f * static_cast<float>(stars));
            for (int i = 0; i <= stars; ++i) st.pluck(static_cast<float>(i) * 0.2f, notes[i], 0.55f, 0.38f, 0.7f);
            write("success" + std::to_string(stars), st);
        }
    }
    {
        // A friendly "oh-oh", not a buzzer: two soft falling syllables.
        Synth l(1.0f);
        l.voice(0, 0.4f, {392, 370}, 0.3f);
        l.voice(0.45f, 0.5f, {330, 262}, 0.3f);
        write("lose", l);
    }
    // Count cues: each its own sung syllable, told apart by pitch and melody (falling, rising,
    // up and down, down and up, a little trill), so a child hears the count go by.
    const std::vector<std::vector<float>> counts = {
        {660, 520}, {440, 560}, {392, 523, 440}, {587, 440, 523}, {494, 554, 494, 554},
    };
    for (int n = 1; n <= 5; ++n) {
        Synth v(0.5f);
        v.voice(0, 0.42f, counts[static_cast<size_t>(n - 1)], 0.32f);
        write("count" + std::to_string(n), v);
    }
    // Cheers: two syllables each, a different tune per voice.
    const std::vector<std::vector<float>> cheers = {{330, 440}, {392, 494}, {440, 392}, {349, 523}, {494, 587}, {294, 392}};
    for (int n = 0; n < 6; ++n) {
        Synth v(0.75f);
        const auto& c = cheers[static_cast<size_t>(n)];
        v.voice(0, 0.3f, {c[0], c[1]}, 0.3f);
        v.voice(0.32f, 0.4f, {c[1] * 1.12f, c[0]}, 0.3f);
        write("voice" + std::to_string(n), v);
    }
    writeMenuSounds(write);
    {
        Synth a(0.8f);
        a.tone(0, 0.8f, 420, 260, 0.35f, true);
        write("angry", a);
        Synth d(0.4f);
        d.noise(0, 0.4f, 0.8f, 99);
        d.tone(0, 0.3f, 120, 50, 0.4f);
        write("damage", d);
        Synth sp(1.0f);
        sp.noise(0, 1.0f, 0.9f, 5);
        write("splash", sp);
    }
    for (int n = 0; n < 4; ++n) {
        Synth amb(4.0f);
        amb.noise(0, 4.0f, 0.5f, 1234u + static_cast<uint32_t>(n));
        // Birds over the surf, a different call per island.
        for (int k = 0; k < 3 + n; ++k) {
            float t = 0.4f + static_cast<float>(k) * 0.9f;
            float f = 2000.0f + 300.0f * static_cast<float>(n);
            amb.tone(t, 0.12f, f, f * 1.4f, 0.08f);
        }
        write("ambientsound" + std::to_string(n), amb);
    }
    writeRaceSounds(write);
}

}  // namespace cc::makeassets

// Sounds and pictures of the endless run: button and crash effects, one jingle per power-up,
// three looping tunes (menu and two run tracks), the power-up pictures and the crash puffs.
// Everything lands under "spaceracer/" in the asset tree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/render/ImageWrite.h"
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

namespace {
// Used both to lay out samples and to label the WAV; if the two differed, pitch and length would
// shift.
constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// A little sequencer: notes are added into one buffer, each with a plucked envelope; the
// tunes are whole bars long so they loop without a seam.
struct Track {
    // Mono samples that sounds are added to, so overlaps sum and may pass 1; encodeWav clamps
    // them.
    std::vector<float> s;
    // The length is fixed here and must come to at least one sample, since note and hiss take
    // positions modulo the size.
    explicit Track(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
    // `bright` is the strength of an added octave overtone. A `glideTo` of 0 holds the pitch at
    // `hz`; otherwise it moves there in a straight line over the note.
    void note(float at, float len, float hz, float amp, float bright = 0.0f, float glideTo = 0.0f) {
        const int a = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
        double ph = 0;
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(a + i) % s.size();  // wraps: the loop stays whole
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const float f = glideTo > 0.0f ? hz + (glideTo - hz) * t : hz;
            // Summing the phase step by step keeps the wave unbroken while the frequency changes.
            ph += f / kRate;
            // t * len is the time in seconds, so the attack takes 1/300 s; the decay then reaches
            // zero at the note's end. Both ends are silent, which avoids clicks.
            const float env = std::min(1.0f, t * len * 300.0f) * std::pow(1.0f - t, 1.5f);
            const float v = static_cast<float>(std::sin(ph * kTau) + bright * std::sin(ph * 2 * kTau));
            s[k] += v * amp * env;
        }
    }
    // Noise made from `seed` alone, so the same seed gives the same samples on every run.
    void hiss(float at, float len, float amp, uint32_t seed) {
        const int a = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
        float low = 0;
        for (int i = 0; i < n; ++i) {
            // The unsigned multiplication is meant to wrap round; that is how this generator
            // steps.
            seed = seed * 1103515245u + 12345u;
            // Sixteen middle bits, 0 to 65535, become a value from -1 to just under 1.
            const float w = static_cast<float>((seed >> 9) & 0xFFFF) / 32768.0f - 1.0f;
            // Moves 15% of the way to each new value, which dulls the harsh highs. Starting from 0
            // also softens the onset.
            low += (w - low) * 0.15f;
            const float t = static_cast<float>(i) / static_cast<float>(n);
            s[static_cast<size_t>(a + i) % s.size()] += low * amp * (1.0f - t);
        }
    }
};

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles it, so 81 gives 880.
float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A cheerful loop: bass on the beat, a melody from `tune` (MIDI notes, 0 = rest), a tick.
Track tune(const std::vector<int>& melody, const std::vector<int>& bass, float beat, float bright) {
    // A melody entry lasts half a beat and a bass entry a whole one, so `bass` needs half as many
    // entries as `melody`. Sixteen notes at a beat of 0.5 make 4 s; a longer bass would wrap over
    // the start.
    const float bars = static_cast<float>(melody.size()) * beat / 2.0f;
    Track t(bars);
    // A note fills 0.45 of its 0.5 beat, so even the last one fades out before the loop point.
    for (size_t i = 0; i < melody.size(); ++i)
        if (melody[i]) t.note(static_cast<float>(i) * beat / 2.0f, beat * 0.45f, midi(melody[i]), 0.22f, bright);
    // There are no rests here: a 0 would be played as a very low note.
    for (size_t i = 0; i < bass.size(); ++i) t.note(static_cast<float>(i) * beat, beat * 0.9f, midi(bass[i]), 0.25f);
    // Ticks also fall on the melody's rests; a seed per step keeps them from sounding identical.
    for (size_t i = 0; i < melody.size(); ++i) t.hiss(static_cast<float>(i) * beat / 2.0f, 0.03f, 0.08f, 7u + static_cast<uint32_t>(i));
    return t;
}

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    // Starts fully transparent, as all bytes are zero.
    Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 4), 0) {}
    // Paints where inside(x, y) holds (coordinates -1..1, y up), with a soft edge.
    template <class F>
    void paint(F inside, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
                // Rows run downwards while v runs upwards, hence the flip.
                const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2;
                // `inside` returns a scaled depth rather than a yes or no: 1 or more is solid, 0
                // or less is outside, and values between make the soft edge.
                const float cover = std::clamp(inside(u, v), 0.0f, 1.0f);
                if (cover <= 0) continue;
                uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
                const float keep = 1 - cover;
                p[0] = static_cast<uint8_t>(p[0] * keep + r * cover);
                p[1] = static_cast<uint8_t>(p[1] * keep + g * cover);
                p[2] = static_cast<uint8_t>(p[2] * keep + b * cover);
                // Keeps the larger alpha, so the soft edge of a shape painted over a solid one
                // doesn't punch a see-through ring into it.
                p[3] = static_cast<uint8_t>(std::max<float>(p[3], 255 * cover));
            }
    }
};

// Soft-edged disc of radius r around (cx, cy), in picture units.
auto disc(float cx, float cy, float r) {
    // Captured by value because the lambda outlives this call. The factor 24 makes the edge 1/24
    // of a unit wide, which is 2 pixels in a 96-pixel picture, all of it within r.
    return [=](float u, float v) { return (r - std::hypot(u - cx, v - cy)) * 24.0f; };
}
}  // namespace

void writeRunAssets(const std::string& outDir, Report& report) {
    const std::filesystem::path dir = std::filesystem::path(outDir) / "spaceracer";
    std::error_code ec;
    // The error code stops this from throwing; if the folder is missing, the writes below fail and
    // are reported one by one.
    std::filesystem::create_directories(dir, ec);
    auto sound = [&](const std::string& name, const Track& t) {
        const auto bytes = encodeWav(t.s, kRate);
        std::ofstream f(dir / (name + ".wav"), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that never opened fails this test too, so it ends up in the failed list.
        if (f) ++report.sounds;
        else report.failed.push_back((dir / (name + ".wav")).string());
    };
    auto picture = [&](const std::string& name, const Picture& p) {
        if (ImageWrite::writePng((dir / (name + ".png")).string(), p.w, p.h, p.px)) ++report.textures;
        else report.failed.push_back((dir / (name + ".png")).string());
    };

    {
        // Each effect's track is a little longer than its last note, so nothing wraps round into
        // its start.
        Track press(0.12f);
        press.note(0, 0.1f, 880, 0.4f, 0.3f, 1320);
        sound("ButtonPress", press);
        Track invalid(0.3f);
        invalid.note(0, 0.12f, 330, 0.35f, 0.5f);
        invalid.note(0.14f, 0.14f, 262, 0.35f, 0.5f);
        sound("ButtonInvalid", invalid);
        Track pause(0.25f);
        pause.note(0, 0.1f, 660, 0.3f);
        pause.note(0.1f, 0.14f, 990, 0.3f);
        sound("Pause", pause);
        Track boom(0.9f);  // a soft "poof", not a bang: the players are small
        boom.hiss(0, 0.8f, 0.7f, 42);
        // The tone sinks from 180 to 60 Hz under the hiss.
        boom.note(0, 0.6f, 180, 0.4f, 0.2f, 60);
        sound("Explosion", boom);
    }
    {
        const int credits[] = {72, 76, 79, 84}, life[] = {67, 71, 74, 79, 83};
        Track a(0.6f), b(0.8f), c(0.9f), d(0.7f);
        // Notes start 0.08 s apart but last 0.25 s, so they ring over each other like a strummed
        // chord.
        for (int i = 0; i < 4; ++i) a.note(static_cast<float>(i) * 0.08f, 0.25f, midi(credits[i]), 0.3f, 0.4f);
        for (int i = 0; i < 5; ++i) b.note(static_cast<float>(i) * 0.1f, 0.3f, midi(life[i]), 0.3f, 0.2f);
        c.note(0, 0.85f, 660, 0.35f, 0.3f, 330);  // slowing down
        d.note(0, 0.6f, 330, 0.35f, 0.4f, 990);   // speeding up
        sound("PowerupCredits", a);
        sound("PowerupLife", b);
        sound("PowerupSlow", c);
        sound("PowerupBoost", d);
    }
    // Each tune has 16 melody steps over 8 bass notes, so both parts end together. The beat sets
    // the length: 4 s here, 2.88 s and 2.72 s for the run tracks.
    sound("IntroLoop", tune({72, 0, 76, 79, 77, 0, 74, 0, 72, 76, 79, 84, 83, 79, 77, 0}, {48, 53, 55, 48, 48, 53, 55, 55}, 0.5f, 0.2f));
    sound("RunTrack1", tune({76, 79, 81, 79, 76, 74, 72, 74, 76, 79, 84, 81, 79, 76, 74, 0}, {45, 45, 41, 43, 45, 45, 41, 43}, 0.36f, 0.4f));
    sound("RunTrack2", tune({79, 81, 83, 86, 83, 81, 79, 76, 77, 79, 81, 84, 83, 79, 76, 0}, {43, 48, 50, 43, 43, 48, 50, 50}, 0.34f, 0.5f));

    // Power-up pictures: credits, a life, slow motion, faster.
    {
        Picture coin(96, 96);
        coin.paint(disc(0, 0, 0.9f), 230, 160, 20);
        // Covers all but the outer ring of the first disc, which leaves a rim; the order matters.
        coin.paint(disc(0, 0, 0.75f), 255, 215, 40);
        // Multiplying by the comparison gives 0 beyond the bar's ends, so these are cut hard while
        // its sides stay soft.
        coin.paint([](float u, float v) { return (0.14f - std::abs(u)) * 24 * (std::abs(v) < 0.45f); }, 230, 160, 20);
        picture("pic_credits", coin);
        Picture heart(96, 96);
        heart.paint(disc(-0.35f, 0.25f, 0.42f), 235, 60, 90);
        heart.paint(disc(0.35f, 0.25f, 0.42f), 235, 60, 90);
        // A wedge under the two discs that narrows to a point near v = -0.73. The v < 0.3 limit
        // stops it below the notch between them.
        heart.paint([](float u, float v) { return (0.75f - std::abs(u) - (0.1f - v) * 0.9f) * 20 * (v < 0.3f && v > -0.85f); },
                    235, 60, 90);
        picture("pic_life", heart);
        Picture snail(96, 96);
        snail.paint(disc(0, 0, 0.9f), 120, 200, 255);
        snail.paint(disc(0, 0, 0.72f), 255, 255, 255);
        // This bar and the next both start at the centre, one going up and a shorter one going
        // right, like the hands of a clock.
        snail.paint([](float u, float v) { return (0.08f - std::abs(u)) * 24 * (v > 0 && v < 0.6f); }, 40, 60, 120);
        snail.paint([](float u, float v) { return (0.08f - std::abs(v)) * 24 * (u > 0 && u < 0.45f); }, 40, 60, 120);
        picture("pic_slow", snail);
        Picture boost(96, 96);
        boost.paint(disc(0, 0, 0.9f), 255, 120, 30);
        // A triangle with its base at v = -0.1, 0.55 to each side, and its tip near v = 0.51.
        boost.paint([](float u, float v) { return (0.55f - std::abs(u) - std::abs(v + 0.1f) * 0.9f) * 20 * (v > -0.1f); },
                    255, 240, 120);
        // The stem reaches up to -0.05, slightly into the triangle, so no gap shows at the join.
        boost.paint([](float u, float v) { return (0.2f - std::abs(u)) * 24 * (v < -0.05f && v > -0.7f); }, 255, 240, 120);
        picture("pic_boost", boost);
    }
    // Crash puffs: soft round clouds in three tints.
    const uint8_t tints[3][3] = {{255, 255, 255}, {255, 220, 120}, {180, 230, 255}};
    for (int i = 0; i < 3; ++i) {
        Picture puff(64, 64);
        // The gentle slope of 3 makes the puff solid to about 0.62 from the centre, then fades it
        // out at 0.95, short of the picture's sides.
        puff.paint([](float u, float v) { return (0.95f - std::hypot(u, v)) * 3.0f; }, tints[i][0], tints[i][1], tints[i][2]);
        picture("puff" + std::to_string(i), puff);
    }
}

}  // namespace cc::makeassets

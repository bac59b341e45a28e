// Procedural pictures: car paints and the exhaust flame's colours, island ground splats and
// colour maps, sky tops, water, UI sprites, house-ad, pre-ad and banner pictures and app icons.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ImageWrite.h"
#include "content/CarDesigns.h"
#include "tools/makeassets/CarFlame.h"
#include "tools/makeassets/Generate.h"
#include "tools/makeassets/Raster.h"

namespace cc::makeassets {

namespace {


// Deterministic value noise in 0..1, tiling with period `period` cells.
float hash(int x, int y, int seed) {
    // The sum runs in unsigned arithmetic, which wraps on overflow by definition, so negative
    // cells and large seeds are fine and one input gives one value on every machine.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only 24 bits are kept because a float holds them exactly; dividing by 0xFFFFFF makes both 0
    // and 1 reachable.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
// Hashes the four corners of the cell around (x, y) and blends them, first along x on both rows,
// then along y. The period must be above zero.
float valueNoise(float x, float y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The % operator keeps the sign of a negative number, so the period is added and taken again:
    // with period 4, -1 becomes -1, then 3, and stays 3.
    auto wrap = [&](int v) { return ((v % period) + period) % period; };
    // Eases the blend so its slope is zero at both ends of a cell; a straight blend would show
    // creases along the cell borders. For example 0.25 becomes about 0.156.
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    float a = hash(wrap(x0), wrap(y0), seed), b = hash(wrap(x0 + 1), wrap(y0), seed);
    float c = hash(wrap(x0), wrap(y0 + 1), seed), d = hash(wrap(x0 + 1), wrap(y0 + 1), seed);
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, s(fx)), Mathf::LerpUnclamped(c, d, s(fx)), s(fy));
}
// Fractal noise over the unit square (u, v in 0..1), seamless when tiled.
float fbm(float u, float v, int baseCells, int seed, int octaves = 4) {
    // Each octave has half the weight of the one before, so four octaves weigh 0.5, 0.25, 0.125
    // and 0.0625. Their sum, 0.9375, is kept in norm.
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        // The cell count is also the period, so u = 1 reads the same corners as u = 0. The seed
        // moves by 31 per octave to keep the layers from repeating one pattern.
        sum += valueNoise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, seed + o * 31) * amp;
        norm += amp;
        amp *= 0.5f;
        // Doubling keeps a whole number of cells across the picture, which the seamless edge
        // depends on.
        cells *= 2;
    }
    // Dividing by the summed weights brings the result back to 0..1 for any number of octaves from
    // one up.
    return sum / norm;
}

// Besides the spare car paint, adverts and icons take their colours from here. paint and icon wrap
// their index at 8; the advert calls index directly, so they must stay within 0..7.
const Color kPaints[8] = {rgb(230, 40, 40),  rgb(40, 110, 230), rgb(250, 200, 30), rgb(60, 190, 70),
                          rgb(250, 130, 20), rgb(160, 60, 200), rgb(240, 240, 240), rgb(30, 30, 36)};

// The model changes only the stripe position, the noise seed and the spare paint's stripe colour.
// Suits and helmets reuse this with models 6 and 7.
Image paint(int model, int n) {
    const int S = 128;
    // Paints 1 to 10 are the catalogue's named paints (the driver's outfits wear the first
    // ones too); paint 0 is a spare red.
    const auto& named = content::carPaints();
    // The catalogue is counted from 1 here, so n = 1 reads entry 0. A number outside it falls back
    // on kPaints instead of reading past the end.
    const bool isNamed = n >= 1 && n <= static_cast<int>(named.size());
    Color base = isNamed ? named[static_cast<size_t>(n - 1)].base : kPaints[n % 8];
    Color stripe = isNamed ? named[static_cast<size_t>(n - 1)].stripe : kPaints[(n + 3 + model) % 8];
    Image img(S, S, base);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float u = static_cast<float>(x) / S, v = static_cast<float>(y) / S;
            Color c = base;
            // A racing stripe pair from nose to tail (the cars take their UVs from above), wider
            // on the bigger models, and a number disc on the bonnet.
            float su = std::fabs(u - 0.5f);
            // Distances are fractions of the picture's width from the centre line. The band stays
            // 0.06 wide and model % 3 moves it outwards: model 2 is striped from 0.07 to 0.13 on
            // each side.
            const float inner = 0.05f + 0.01f * static_cast<float>(model % 3), outer = inner + 0.06f;
            if (su > inner && su < outer) c = stripe;
            // The noise only darkens, by 8 percent at most, so the paint keeps its named colour
            // while large areas don't look flat.
            float shade = 0.92f + 0.08f * fbm(u, v, 4, 7 + model);
            c = Color(c.r * shade, c.g * shade, c.b * shade, 1);
            img.set(x, y, c);
        }
    // The disc comes after the pixel loop so that it covers the stripes and stays unshaded. Its
    // centre is at about (64, 100), with a radius of 12.8 pixels for the white and 7.7 for the
    // inner spot.
    fillCircle(img, S * 0.5f, S * 0.78f, S * 0.1f, Color::white());
    fillCircle(img, S * 0.5f, S * 0.78f, S * 0.06f, stripe);
    return img;
}

// Ground textures: base colour, two detail colours and the noise scale of each kind.
struct Ground {
    // Becomes the end of the file name, as in island/splat_grass, so renaming a kind renames its
    // picture.
    const char* name;
    // Low noise shows a and high noise shows b.
    Color a, b;
    // Noise cells across the picture in the first octave: 24 gives small pebbles, 6 gives broad
    // patches of rock.
    int cells;
};
// Row order matters: writeTextures numbers the noise seeds along the table from 11, so a row put
// in the middle changes the pictures of all rows after it. New kinds belong at the end.
const Ground kGrounds[] = {
    {"grass", rgb(70, 150, 50), rgb(120, 190, 70), 8},   {"sand", rgb(222, 200, 140), rgb(245, 228, 175), 16},
    {"rock", rgb(110, 105, 100), rgb(165, 160, 150), 6}, {"dirt", rgb(120, 85, 50), rgb(160, 120, 75), 10},
    {"snow", rgb(225, 235, 245), rgb(255, 255, 255), 8}, {"lava", rgb(60, 30, 25), rgb(230, 90, 20), 6},
    {"jungle", rgb(40, 110, 45), rgb(90, 150, 60), 10},  {"pebbles", rgb(150, 140, 120), rgb(200, 190, 170), 24},
};

Image ground(const Ground& g, int seed) {
    const int S = 256;
    Image img(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float u = static_cast<float>(x) / S, v = static_cast<float>(y) / S;
            float n = fbm(u, v, g.cells, seed);
            // Averaged noise gathers around the middle, so the range is stretched: up to 0.3 is
            // pure a, from about 0.75 it is pure b, and 0.5 gives 0.44 of the way.
            img.set(x, y, mix(g.a, g.b, std::clamp((n - 0.3f) * 2.2f, 0.0f, 1.0f)));
        }
    return img;
}

// Weights of the three splats: red, green and blue channels sum to one.
Image colorMap(int level) {
    const int S = 128;
    Image img(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float u = static_cast<float>(x) / S, v = static_cast<float>(y) / S;
            // Beach depends on the distance from the centre alone: none up to 0.32, rising to full
            // at 0.445. The corners, about 0.71 away, are pure beach.
            float beach = std::clamp((std::hypot(u - 0.5f, v - 0.5f) - 0.32f) * 8.0f, 0.0f, 1.0f);
            // Rock starts where the noise passes 0.55 and is full at 0.75. Scaling by what the
            // beach leaves keeps the two together at one or less.
            float rock = std::clamp((fbm(u, v, 4, 100 + level) - 0.55f) * 5.0f, 0.0f, 1.0f) * (1 - beach);
            // Grass takes the rest. With beach 0.25 and a rock value of 0.4 before scaling, rock
            // is 0.3 and grass 0.45. The max catches a rounding error just below zero.
            float grass = std::max(0.0f, 1 - beach - rock);
            img.set(x, y, Color(grass, beach, rock, 1));
        }
    return img;
}

Image skyTop(const Color& top, const Color& horizon, int seed, bool snow) {
    const int S = 256;
    Image img(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float u = static_cast<float>(x) / S, v = static_cast<float>(y) / S;
            // The picture's centre is straight overhead: r is 0 there and 1 at the middle of each
            // edge. The corners would pass 1 and are capped.
            float r = std::min(1.0f, std::hypot(u - 0.5f, v - 0.5f) * 2);
            // Squaring holds the top colour longer and moves the change towards the rim: halfway
            // out only a quarter of the horizon colour is mixed in.
            Color c = mix(top, horizon, r * r);
            // Noise below 0.5 leaves clear sky and about 0.83 gives full cloud. The fifth octave
            // adds finer ragged edges.
            float cloud = std::clamp((fbm(u, v, 4, seed, 5) - 0.5f) * 3.0f, 0.0f, 1.0f);
            // Even the thickest cloud lets a fifth of the sky colour through.
            c = mix(c, snow ? rgb(235, 240, 250) : Color::white(), cloud * 0.8f);
            img.set(x, y, c);
        }
    return img;
}

Image water(int t) {
    const int S = 128;
    const Color deep[4] = {rgb(20, 110, 170), rgb(10, 140, 150), rgb(40, 90, 160), rgb(30, 60, 90)};
    Image img(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float u = static_cast<float>(x) / S, v = static_cast<float>(y) / S;
            float n = fbm(u, v, 6, 300 + t);
            // The sine makes four bands across the picture, a whole number, so the left and right
            // edges meet when tiled. Adding noise to its phase bends the straight bands into
            // ripples.
            float ripple = 0.5f + 0.5f * std::sin((u + n * 0.4f) * Mathf::PI * 8);
            // The light colour is held to 35 percent so the deep colour still tells the four
            // waters apart.
            img.set(x, y, mix(deep[t % 4], rgb(170, 220, 240), ripple * 0.35f));
        }
    return img;
}

// Each block paints its pictures from back to front, so the order of the fills is the layering and
// can't be changed freely.
void sprites(Writer& w) {
    // The button's orange is deep enough, and its shine faint enough, that a white caption
    // reads at least 3:1 on every part of it.
    const Color orange = rgb(220, 100, 0), green = rgb(70, 190, 80), blue = rgb(50, 130, 230);
    {
        Image img(128, 48);
        // The dark plate shows 2 pixels at the sides and 4 below the orange, which reads as a
        // shadow under the button.
        fillRoundRect(img, 0, 0, 128, 48, 16, rgb(30, 30, 30, 120));
        fillRoundRect(img, 2, 2, 126, 44, 14, orange);
        fillRoundRect(img, 6, 5, 122, 22, 9, rgb(255, 255, 255, 30));
        w.png("ui/button", img);
    }
    {
        Image img(96, 96);
        fillCircle(img, 48, 50, 46, rgb(30, 30, 30, 120));
        fillCircle(img, 48, 47, 44, green);
        fillCircle(img, 48, 36, 28, rgb(255, 255, 255, 60));
        w.png("ui/button_round", img);
    }
    {
        Image img(128, 128);
        fillRoundRect(img, 0, 0, 128, 128, 24, rgb(255, 255, 255, 235));
        fillRoundRect(img, 6, 6, 122, 122, 19, rgb(250, 244, 225, 235));
        w.png("ui/panel", img);
    }
    {
        Image img(64, 64);
        fillPolygon(img, starPoints(32, 34, 30, 13), rgb(120, 80, 0));
        fillPolygon(img, starPoints(32, 32, 28, 12), rgb(255, 210, 30));
        w.png("ui/star", img);
        Image e(64, 64);
        // These are the same points as the yellow face of ui/star, so a full and an empty star
        // line up when one replaces the other.
        fillPolygon(e, starPoints(32, 32, 28, 12), rgb(90, 90, 90, 160));
        w.png("ui/star_empty", e);
    }
    {
        Image img(64, 64);
        fillCircle(img, 32, 32, 30, rgb(200, 140, 0));
        fillCircle(img, 32, 32, 25, rgb(255, 210, 40));
        fillRoundRect(img, 28, 16, 36, 48, 3, rgb(220, 160, 10));
        w.png("ui/coin", img);
    }
    {
        Image img(64, 64);
        fillCircle(img, 32, 32, 30, rgb(40, 40, 40));
        fillCircle(img, 32, 32, 26, Color::white());
        fillRoundRect(img, 30, 12, 34, 34, 2, rgb(40, 40, 40));
        fillRoundRect(img, 30, 30, 48, 34, 2, rgb(220, 40, 40));
        w.png("ui/clock", img);
    }
    {
        Image r(64, 64), l(64, 64);
        fillPolygon(r, {{12, 8}, {56, 32}, {12, 56}}, Color::white());
        fillPolygon(l, {{52, 8}, {8, 32}, {52, 56}}, Color::white());
        w.png("ui/arrow_right", r);
        w.png("ui/arrow_left", l);
    }
    {
        Image img(128, 128);
        fillCircle(img, 64, 64, 62, rgb(40, 40, 40, 220));
        fillCircle(img, 64, 64, 48, Color::clear());
        // Writes the clear pixels directly, so the hole is open whatever a fill does with a fully
        // transparent colour. Subtracting 63.5 measures from the pixel's middle to the centre at
        // 64.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (std::hypot(x - 63.5f, y - 63.5f) < 48) img.set(x, y, Color::clear());
        // The spokes must follow the loop above, which would otherwise erase them. They reach 48
        // pixels from the centre, just to the ring.
        fillRoundRect(img, 16, 58, 112, 70, 4, rgb(40, 40, 40, 220));
        fillRoundRect(img, 58, 64, 70, 112, 4, rgb(40, 40, 40, 220));
        fillCircle(img, 64, 64, 14, rgb(220, 40, 40));
        w.png("ui/wheel", img);
    }
    {
        Image p(64, 64), play(64, 64), close(64, 64), lock(64, 64), tick(64, 64), heart(64, 64), bar(64, 16);
        fillRoundRect(p, 14, 10, 27, 54, 4, Color::white());
        fillRoundRect(p, 37, 10, 50, 54, 4, Color::white());
        fillPolygon(play, {{16, 8}, {54, 32}, {16, 56}}, Color::white());
        // A white cross on a dark disc with a white rim: it shows over light and dark pictures.
        fillCircle(close, 32, 32, 31, Color::white());
        fillCircle(close, 32, 32, 28, rgb(35, 45, 70, 235));
        fillPolygon(close, {{17, 22}, {22, 17}, {47, 42}, {42, 47}}, Color::white());
        fillPolygon(close, {{42, 17}, {47, 22}, {22, 47}, {17, 42}}, Color::white());
        fillCircle(lock, 32, 24, 14, rgb(90, 90, 100));
        fillCircle(lock, 32, 24, 8, Color::clear());
        // Opens the shackle the same way as the steering wheel's hole. The body is filled
        // afterwards and covers the shackle's lower part from y = 28.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (std::hypot(x - 31.5f, y - 23.5f) < 8) lock.set(x, y, Color::clear());
        fillRoundRect(lock, 12, 28, 52, 58, 6, rgb(250, 190, 30));
        fillPolygon(tick, {{8, 34}, {16, 26}, {28, 38}, {52, 12}, {58, 20}, {28, 52}}, green);
        fillCircle(heart, 22, 24, 14, rgb(230, 40, 60));
        fillCircle(heart, 42, 24, 14, rgb(230, 40, 60));
        // The triangle joins the two discs and forms the heart's point.
        fillPolygon(heart, {{9, 30}, {55, 30}, {32, 56}}, rgb(230, 40, 60));
        fillRoundRect(bar, 0, 0, 64, 16, 8, Color::white());
        w.png("ui/pause", p);
        w.png("ui/play", play);
        w.png("ui/close", close);
        w.png("ui/lock", lock);
        w.png("ui/tick", tick);
        w.png("ui/heart", heart);
        w.png("ui/bar", bar);
    }
    {
        Image face(128, 128);
        fillCircle(face, 64, 64, 60, rgb(200, 140, 0));
        fillCircle(face, 64, 64, 56, rgb(255, 215, 60));
        fillCircle(face, 44, 50, 8, rgb(60, 40, 20));
        fillCircle(face, 84, 50, 8, rgb(60, 40, 20));
        for (int i = 0; i <= 40; ++i) {
            // The mouth is 41 overlapping dots along an arc from 0.15 to 0.85 of a half turn.
            // Halfway, at i = 20, the dot sits at (64, 94), the lowest point of the smile.
            float a = Mathf::PI * (0.15f + 0.7f * static_cast<float>(i) / 40);
            fillCircle(face, 64 + std::cos(a) * 32, 66 + std::sin(a) * 28, 4, rgb(60, 40, 20));
        }
        w.png("smiling", face);
        w.png("ui/smiling", face);
    }
    {
        Image wheel(64, 64);
        fillCircle(wheel, 32, 32, 30, blue);
        w.png("ui/dot", wheel);
    }
    {
        // The "please wait" spinner: twelve coconut-coloured dots, fading round the ring.
        Image spinner(128, 128);
        for (int i = 0; i < 12; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 12.0f;
            // Multiplying before dividing keeps the integer steps even: dot 0 gets 60, dot 5 gets
            // 148 and dot 11 exactly 255.
            const int alpha = 60 + 195 * i / 11;
            fillCircle(spinner, 64 + std::cos(a) * 46, 64 + std::sin(a) * 46, 9, rgb(255, 170, 40, alpha));
        }
        w.png("ui/spinner", spinner);
    }
}

// A full-screen picture with a framed scene of shapes: the stand-in for ad-server pictures.
Image advert(int w, int h, int seed, const Color& a, const Color& b) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = static_cast<float>(y) / static_cast<float>(h);
            float n = fbm(static_cast<float>(x) / static_cast<float>(w), v, 3, seed);
            // Mostly a top-to-bottom gradient that the noise roughens. The sum can reach 1.1,
            // hence the clamp.
            img.set(x, y, mix(a, b, std::clamp(v * 0.8f + n * 0.3f, 0.0f, 1.0f)));
        }
    // The shorter side sizes the round shapes, so they fit both ways up: 540 by 960 and 960 by 540
    // both give a circle of radius 118.8, a 640 by 100 banner one of 22.
    float s = static_cast<float>(std::min(w, h));
    fillCircle(img, static_cast<float>(w) * 0.3f, static_cast<float>(h) * 0.45f, s * 0.22f, rgb(255, 220, 60));
    fillPolygon(img, starPoints(static_cast<float>(w) * 0.68f, static_cast<float>(h) * 0.45f, s * 0.2f, s * 0.09f), Color::white());
    fillRoundRect(img, static_cast<float>(w) * 0.25f, static_cast<float>(h) * 0.78f, static_cast<float>(w) * 0.75f,
                  static_cast<float>(h) * 0.9f, s * 0.04f, rgb(70, 190, 80));
    return img;
}

// All measures are fractions of size, so every size shows the same layout. The seed only picks
// colours and wraps at 8: seeds 6 and 14 draw the same icon.
Image icon(int size, int seed) {
    Image img(size, size);
    Color c = kPaints[seed % 8];
    float s = static_cast<float>(size);
    fillRoundRect(img, 0, 0, s, s, s * 0.18f, c);
    fillCircle(img, s * 0.5f, s * 0.55f, s * 0.28f, Color::white());
    // Two places further in a table of eight is never the background's own entry.
    fillPolygon(img, starPoints(s * 0.5f, s * 0.55f, s * 0.22f, s * 0.1f), kPaints[(seed + 2) % 8]);
    return img;
}

}  // namespace

void writeTextures(const std::string& outDir, Report& report) {
    Writer w{outDir, report};
    const char* models[] = {"buggy", "car", "truck", "monster", "kart", "jeep"};
    // The bound must match the length of models, and the index is also the model number that paint
    // turns into stripes.
    for (int m = 0; m < 6; ++m)
        for (int n = 0; n <= 10; ++n) w.png("cartextures/" + std::string(models[m]) + "_t_" + std::to_string(n), paint(m, n));
    w.png("effects/car_flame", carFlamePicture());
    // The driver's suits and helmets, numbered from 1.
    for (int n = 1; n <= 6; ++n) {
        w.png("3duToonBabyGro_racesuit" + std::to_string(n), paint(6, n));
        // Helmets take the paint two numbers on, so suit 1 wears paint 1 and helmet 1 paint 3.
        w.png("HelmetTexture_" + std::to_string(n), paint(7, n + 2));
    }
    int seed = 11;
    for (const Ground& g : kGrounds) w.png("island/splat_" + std::string(g.name), ground(g, seed++));
    // The island's outline is the same in all 41 maps; the level only moves the rock patches,
    // through the noise seed.
    for (int level = 0; level <= 40; ++level) w.png("IslandLevel_" + std::to_string(level), colorMap(level));
    // Each pair is the colour overhead, then the colour at the horizon.
    const Color tops[4][2] = {{rgb(60, 140, 230), rgb(190, 225, 250)},
                              {rgb(240, 130, 80), rgb(255, 215, 160)},
                              {rgb(30, 40, 110), rgb(120, 110, 190)},
                              {rgb(90, 170, 200), rgb(210, 240, 240)}};
    for (int t = 0; t < 4; ++t) w.png("sky/skytop_" + std::to_string(t), skyTop(tops[t][0], tops[t][1], 40 + t, false));
    w.png("sky/skytop_snow", skyTop(rgb(150, 180, 210), rgb(235, 240, 248), 50, true));
    // The race levels' sky tops, by the names the level dressing loads per island theme.
    const char* themeTops[4] = {"island_n_top_desert", "island_n_top_dark", "island_n_top_jungle", "island_i_top"};
    const Color desert[2] = {rgb(240, 160, 90), rgb(255, 230, 180)};
    for (int t = 0; t < 4; ++t) {
        // Theme 0 uses the desert pair, 1 the dark blue tops[2], 2 the blue tops[0] and 3 tops[3].
        // Changing the order of tops therefore recolours the themes too.
        const Color* c = t == 0 ? desert : tops[t == 3 ? 3 : t == 1 ? 2 : 0];
        w.png(themeTops[t], skyTop(c[0], c[1], 60 + t, false));
    }
    // Same colours as sky/skytop_snow, but another seed and so other clouds.
    w.png("island_n_top_snow", skyTop(rgb(150, 180, 210), rgb(235, 240, 248), 65, true));
    for (int t = 0; t < 4; ++t) w.png("water/water_" + std::to_string(t), water(t));
    sprites(w);
    // Pictures that stand in for what the maker's servers send, and the built-in fallbacks.
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        w.png("_VelmoraBasic/pp/pread_" + n, advert(540, 960, 60 + i, kPaints[i], kPaints[i + 3]));
        w.png("_VelmoraBasic/pp/pread_" + n + "_landscape", advert(960, 540, 70 + i, kPaints[i], kPaints[i + 3]));
        w.jpg("_VelmoraBasic/pp/postad_" + n, advert(960, 540, 80 + i, kPaints[i + 1], kPaints[i + 4]));
        w.png("_VelmoraBasic/it/interstitial_" + n, advert(540, 960, 90 + i, kPaints[i + 2], kPaints[i]));
        w.png("_VelmoraBasic/it/interstitial_" + n + "_landscape", advert(960, 540, 95 + i, kPaints[i + 2], kPaints[i]));
        w.png("_VelmoraBasic/banner/banner_" + n, advert(640, 100, 100 + i, kPaints[i + 4], kPaints[i + 1]));
    }
    for (int i = 1; i <= 6; ++i) {
        w.png("_VelmoraBasic/as/app_" + std::to_string(i), icon(128, i));
        w.png("_VelmoraBasic/sh/shop_" + std::to_string(i), icon(128, i + 8));
    }
    // All sizes use seed 0, so the app icon keeps its colours from 48 to 512 pixels.
    for (int size : {48, 96, 192, 512}) w.png("icons/appicon_" + std::to_string(size), icon(size, 0));
}

}  // namespace cc::makeassets

// The generated asset tree: every kind of file is there and loads through Assets by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <map>

#include "content/CarDesigns.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Harness.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "tools/makeassets/Generate.h"

using namespace cc;
namespace fs = std::filesystem;

// The content checks read the tree the build generated (the test target depends on it), so
// each test process does not spend its time writing the whole tree again; the first test
// generates a tree of its own to check the generator's report.
class MakeAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Harness h;
        Assets::setRoot("");
        dir = new std::string(Assets::root());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::string* dir;
};
std::string* MakeAssetsTest::dir = nullptr;

TEST_F(MakeAssetsTest, WritesTexturesMeshesAndSoundsWithoutFailures) {
    const fs::path out = fs::temp_directory_path() / ("cc-assets-" + std::to_string(::getpid()));
    makeassets::Report report = makeassets::generate(out.string());
    std::error_code ec;
    fs::remove_all(out, ec);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_GT(report.textures, 100);
    EXPECT_GE(report.meshes, 10);
    EXPECT_GE(report.sounds, 20);
}

TEST_F(MakeAssetsTest, TexturesTheGameAsksForDecodeThroughAssets) {
    Harness h;
    Assets::setRoot(*dir);
    LogCapture log;
    const char* names[] = {"cartextures/buggy_t_3", "island/splat_grass", "island/splat_sand", "island/splat_rock",
                           "IslandLevel_7", "sky/skytop_0", "sky/skytop_snow", "water/water_1", "smiling",
                           "ui/button", "ui/star", "_VelmoraBasic/pp/pread_1", "_VelmoraBasic/pp/postad_1",
                           "_VelmoraBasic/it/interstitial_2_landscape", "_VelmoraBasic/as/app_1", "icons/appicon_512"};
    for (const char* n : names) {
        auto t = Assets::load<Texture2D>(n);
        ASSERT_TRUE(t) << n;
        EXPECT_GE(t->width(), 48) << n;
    }
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0) << log.text();
    // A colour map's channels are splat weights that add up to one.
    auto map = Assets::load<Texture2D>("IslandLevel_3");
    for (int y = 0; y < map->height(); y += 17)
        for (int x = 0; x < map->width(); x += 13) {
            Color c = map->getPixel(x, y);
            EXPECT_NEAR(c.r + c.g + c.b, 1.0f, 0.02f);
        }
    // Sprites with rounded shapes have transparent corners.
    EXPECT_EQ(Assets::load<Texture2D>("ui/star")->getPixel(0, 0).a, 0.0f);
}

// The close button of the pre-ad and the house interstitial lies over whatever the screen shows
// there (the pre-ad's light frame, a bright or a dark picture): its cross must stand out on all.
TEST_F(MakeAssetsTest, TheCloseButtonStandsOutOnLightAndDarkBackgrounds) {
    Harness h;
    Assets::setRoot(*dir);
    auto close = Assets::load<Texture2D>("ui/close");
    ASSERT_TRUE(close);
    auto luminance = [](const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    auto over = [](const Color& fg, const Color& bg) {
        return Color(fg.r * fg.a + bg.r * (1 - fg.a), fg.g * fg.a + bg.g * (1 - fg.a), fg.b * fg.a + bg.b * (1 - fg.a), 1);
    };
    const int n = close->width();
    const struct {
        const char* what;
        Color colour;
    } backgrounds[] = {{"white", Color::white()}, {"the pre-ad's sky blue", Color(0.45f, 0.78f, 0.96f, 1)},
                       {"black", Color::black()}};
    for (const auto& b : backgrounds) {
        SCOPED_TRACE(b.what);
        // The cross's middle, and the button's area between two of its arms.
        const float cross = luminance(over(close->getPixel(n / 2, n / 2), b.colour));
        const float beside = luminance(over(close->getPixel(n / 2, n / 5), b.colour));
        const float lighter = std::max(cross, beside), darker = std::min(cross, beside);
        EXPECT_GT((lighter + 0.05f) / (darker + 0.05f), 3.0f) << "cross " << cross << ", beside it " << beside;
    }
}

TEST_F(MakeAssetsTest, MeshesLoadWithSubMeshesAndVertexColours) {
    Harness h;
    Assets::setRoot(*dir);
    auto car = Assets::load<Mesh>("meshes/car");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->subMeshCount(), 2);
    EXPECT_EQ(car->tangents.size(), car->vertices.size());
    auto track = Assets::load<Mesh>("meshes/track");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->colors.size(), track->vertices.size());
    EXPECT_NEAR(track->bounds().extents.x, 32.0f, 0.1f);
    for (const char* n : {"meshes/cube", "meshes/coin", "meshes/island", "meshes/palm", "meshes/sphere"})
        EXPECT_TRUE(Assets::load<Mesh>(n)) << n;
}

TEST_F(MakeAssetsTest, EveryPaintLooksLikeItsName) {
    Harness h;
    Assets::setRoot(*dir);
    // What a child expects from each name: a hue range (degrees), or how light or grey it is.
    struct Look {
        float hueFrom, hueTo;  // hueFrom > hueTo wraps through red
        float minSat, minValue, maxValue;
    };
    const std::map<std::string, Look> expected = {
        {"Red", {345, 12, 0.6f, 0.5f, 1}},      {"Orange", {18, 33, 0.7f, 0.7f, 1}},
        {"Sun", {34, 46, 0.7f, 0.8f, 1}},       {"Yellow", {48, 62, 0.6f, 0.8f, 1}},
        {"Green", {95, 145, 0.5f, 0.4f, 1}},    {"Sky", {190, 212, 0.3f, 0.75f, 1}},
        {"Blue", {213, 235, 0.6f, 0.5f, 1}},    {"Purple", {260, 300, 0.5f, 0.4f, 1}},
        {"Snow", {0, 360, 0.0f, 0.85f, 1}},     {"Night", {0, 360, 0.0f, 0.0f, 0.3f}},
    };
    const auto& paints = content::carPaints();
    for (const content::CarDesign& d : content::carDesigns())
        for (size_t n = 1; n <= paints.size(); ++n) {
            const std::string name = paints[n - 1].name;
            auto tex = Assets::load<Texture2D>("cartextures/" + std::string(d.name) + "_t_" + std::to_string(n));
            ASSERT_TRUE(tex) << d.name << " " << n;
            // The body colour: the median of each channel (stripes and the number disc are few).
            std::vector<float> ch[3];
            for (int y = 0; y < tex->height(); y += 2)
                for (int x = 0; x < tex->width(); x += 2) {
                    Color c = tex->getPixel(x, y);
                    ch[0].push_back(c.r), ch[1].push_back(c.g), ch[2].push_back(c.b);
                }
            float rgb[3];
            for (int k = 0; k < 3; ++k) {
                std::nth_element(ch[k].begin(), ch[k].begin() + static_cast<long>(ch[k].size() / 2), ch[k].end());
                rgb[k] = ch[k][ch[k].size() / 2];
            }
            const float hi = std::max({rgb[0], rgb[1], rgb[2]}), lo = std::min({rgb[0], rgb[1], rgb[2]});
            const float span = std::max(hi - lo, 1e-6f);
            float hue = hi == rgb[0] ? 60.0f * (rgb[1] - rgb[2]) / span
                        : hi == rgb[1] ? 120.0f + 60.0f * (rgb[2] - rgb[0]) / span
                                       : 240.0f + 60.0f * (rgb[0] - rgb[1]) / span;
            if (hue < 0.0f) hue += 360.0f;
            const float hsv[3] = {hue, hi > 0.0f ? (hi - lo) / hi : 0.0f, hi};
            const Look& l = expected.at(name);
            const bool inHue = l.hueFrom <= l.hueTo ? hue >= l.hueFrom && hue <= l.hueTo : hue >= l.hueFrom || hue <= l.hueTo;
            EXPECT_TRUE(inHue && hsv[1] >= l.minSat && hsv[2] >= l.minValue && hsv[2] <= l.maxValue)
                << d.name << " paint " << n << " \"" << name << "\" looks like hue " << hue << " sat " << hsv[1]
                << " value " << hsv[2];
        }
}

namespace {
std::vector<float> samplesOf(const std::string& name) {
    auto bytes = Assets::loadBytes(name, {".wav"});
    std::vector<float> out;
    if (!bytes || bytes->size() < 44) return out;
    for (size_t i = 44; i + 1 < bytes->size(); i += 2) {
        int16_t v;
        std::memcpy(&v, bytes->data() + i, 2);
        out.push_back(static_cast<float>(v) / 32767.0f);
    }
    return out;
}
// Pitch over `windows` stretches of the sound (octaves, from zero crossings), its mean removed:
// the melody's shape.
std::vector<float> melody(const std::vector<float>& s, int windows) {
    std::vector<float> out;
    const size_t n = s.size() / static_cast<size_t>(windows);
    float mean = 0.0f;
    for (int w = 0; w < windows; ++w) {
        int crossings = 0;
        for (size_t i = static_cast<size_t>(w) * n + 1; i < static_cast<size_t>(w + 1) * n; ++i)
            crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
        const float hz = static_cast<float>(crossings) / 2.0f / (static_cast<float>(n) / 22050.0f);
        out.push_back(std::log2(std::max(hz, 1.0f)));
        mean += out.back() / static_cast<float>(windows);
    }
    for (float& v : out) v -= mean;
    return out;
}
}  // namespace

TEST_F(MakeAssetsTest, CuesAndMenuSoundsAreSoftAndTheCountsHaveTheirOwnTunes) {
    Harness h;
    Assets::setRoot(*dir);
    for (const char* n : {"count1", "count2", "count3", "count4", "count5", "voice0", "voice5", "coin", "beep", "success",
                          "lose", "buttonclick", "carstep", "buy", "locked", "menumusic"}) {
        const auto s = samplesOf(n);
        ASSERT_GT(s.size(), 1000u) << n;
        float peak = 0.0f, step = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            step = std::max(step, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_LT(peak, 0.9f) << n << " is too loud or clips";
        EXPECT_LT(step, 0.3f) << n << " has hard edges (a buzzy square wave)";
        EXPECT_GT(peak, 0.1f) << n << " is too quiet to hear";
        if (std::string(n) == "menumusic") continue;
        // A cue fades: its last quarter is well below its loudest quarter (a plain held tone is not).
        float quarter[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < s.size(); ++i) quarter[std::min<size_t>(i * 4 / s.size(), 3)] += s[i] * s[i];
        EXPECT_LT(quarter[3], 0.6f * *std::max_element(quarter, quarter + 4)) << n << " does not fade";
    }
    // Windows over the sung part of each count.
    std::vector<std::vector<float>> tunes;
    for (int c = 1; c <= 5; ++c) {
        auto s = samplesOf("count" + std::to_string(c));
        s.resize(static_cast<size_t>(0.4f * 22050));
        tunes.push_back(melody(s, 4));
    }
    for (size_t a = 0; a < tunes.size(); ++a)
        for (size_t b = a + 1; b < tunes.size(); ++b) {
            float most = 0.0f;
            for (size_t w = 0; w < tunes[a].size(); ++w) most = std::max(most, std::fabs(tunes[a][w] - tunes[b][w]));
            EXPECT_GT(most, 0.12f) << "count" << a + 1 << " and count" << b + 1 << " sing the same tune";
        }
    // The menu loop is whole bars long and joins up without a click.
    const auto music = samplesOf("menumusic");
    EXPECT_NEAR(static_cast<float>(music.size()) / 22050.0f, 8.0f, 0.01f);
    EXPECT_LT(std::fabs(music.front() - music.back()), 0.05f);
}

TEST_F(MakeAssetsTest, SoundsAreShortPcmWavesWithTheNamesTheGameUses) {
    Harness h;
    Assets::setRoot(*dir);
    for (const char* n : {"ambientsound0", "ambientsound1", "ambientsound2", "ambientsound3", "engine", "coin", "beep",
                          "horn", "success", "lose", "count1", "voice0"}) {
        auto bytes = Assets::loadBytes(n, {".wav"});
        ASSERT_TRUE(bytes) << n;
        ASSERT_GT(bytes->size(), 44u) << n;
        EXPECT_EQ(std::memcmp(bytes->data(), "RIFF", 4), 0) << n;
        EXPECT_EQ(std::memcmp(bytes->data() + 8, "WAVEfmt ", 8), 0) << n;
        uint32_t dataBytes = 0;
        std::memcpy(&dataBytes, bytes->data() + 40, 4);
        EXPECT_EQ(dataBytes + 44, bytes->size()) << n;
        EXPECT_LE(dataBytes / 2.0 / 22050.0, 5.0) << n;  // seconds
    }
    // Samples stay inside 16 bits and the header says what they are.
    auto wav = makeassets::encodeWav({0.0f, 1.5f, -2.0f}, 8000);
    int16_t s[3];
    std::memcpy(s, wav.data() + 44, 6);
    EXPECT_EQ(s[1], 32767);
    EXPECT_EQ(s[2], -32767);
    uint32_t rate = 0;
    std::memcpy(&rate, wav.data() + 24, 4);
    EXPECT_EQ(rate, 8000u);
}

// The hazards' sounds: audible, not clipping, fading out; their effect pictures and the
// totem's two faces load, and the faces differ.
TEST_F(MakeAssetsTest, HazardSoundsAndPicturesAreThere) {
    Harness h;
    Assets::setRoot(*dir);
    LogCapture log;
    for (const char* n : {"explosion", "catapult", "totem", "crunch0", "crunch1", "crunch2", "damaged0", "damaged1",
                          "damaged2", "burst"}) {
        const auto s = samplesOf(std::string("hazards/") + n);
        ASSERT_GT(s.size(), 2000u) << n;
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.9f) << n << " is too loud or clips";
        EXPECT_GT(peak, 0.1f) << n << " is too quiet to hear";
        float quarter[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < s.size(); ++i) quarter[std::min<size_t>(i * 4 / s.size(), 3)] += s[i] * s[i];
        EXPECT_LT(quarter[3], 0.6f * *std::max_element(quarter, quarter + 4)) << n << " does not fade";
    }
    EXPECT_NE(samplesOf("hazards/damaged0"), samplesOf("hazards/damaged1")) << "the wreck has more than one voice";
    for (const char* n : {"hazards/smoke", "hazards/spark", "hazards/totem_active", "hazards/totem_used"})
        ASSERT_TRUE(Assets::load<Texture2D>(n)) << n;
    auto lit = Assets::load<Texture2D>("hazards/totem_active"), used = Assets::load<Texture2D>("hazards/totem_used");
    EXPECT_GT(lit->getPixel(32, 10).r, used->getPixel(32, 10).r + 0.2f) << "the used face is greyed";
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 0) << log.text();
}

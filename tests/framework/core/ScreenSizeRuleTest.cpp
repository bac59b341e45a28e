// The screen-size rule over the device presets: the physical diagonal picks the divisor that
// keeps the maker's banners and spots at the same size in millimetres, and the nine anchors
// place an element with its margins.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/ScreenSizeRule.h"
#include "platform/engine/Device.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Screen.h"

using namespace cc;

namespace {

struct PresetCase {
    const char* preset;
    bool rotate;  // the same device held the other way
    float diagonalMm;
    float divisor;
};

// desktop 1280x720 @ 96 dpi, phone 1920x1080 @ 420, phone-low 1280x720 @ 320, phone-mid 2400x1080
// @ 400, tablet 2560x1600 @ 280, phone-portrait 1080x1920 @ 420.
const PresetCase kPresets[] = {
    {"desktop", false, 388.6f, 1.8f},
    {"phone", false, 133.2f, 1.0f},
    {"phone-low", false, 116.6f, 1.0f},
    {"phone-mid", false, 167.1f, 1.0f},
    {"tablet", false, 273.9f, 1.7f},
    {"phone", true, 133.2f, 1.0f},  // portrait
    {"phone-portrait", false, 133.2f, 1.0f},
};

TEST(ScreenSizeRule, EveryDevicePresetGetsTheDivisorOfItsDiagonal) {
    for (const PresetCase& c : kPresets) {
        SCOPED_TRACE(std::string(c.preset) + (c.rotate ? " (portrait)" : ""));
        EngineConfig config;
        config.devicePreset = c.preset;
        Harness h(config);
        if (c.rotate) std::swap(Screen::state().width, Screen::state().height);
        float d = screenDiagonalMm(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), Screen::dpi());
        EXPECT_NEAR(d, c.diagonalMm, 0.5f);
        EXPECT_FLOAT_EQ(currentScreenSizeDivisor(), c.divisor);
    }
    // A preset added later needs its row here.
    for (const std::string& name : Device::presetNames()) {
        bool listed = std::any_of(std::begin(kPresets), std::end(kPresets), [&](const PresetCase& c) { return name == c.preset; });
        EXPECT_TRUE(listed) << "no row for the device preset " << name;
    }
}

TEST(ScreenSizeRule, DiagonalBandsUseStrictBoundsAndUnknownDpiCountsAs300) {
    struct Band {
        float mm;
        float divisor;
    };
    const Band bands[] = {{900, 2.3f}, {800.5f, 2.3f}, {800, 2.1f}, {601, 2.1f}, {600, 2.0f}, {501, 2.0f},
                          {500, 1.9f}, {401, 1.9f},   {400, 1.8f}, {301, 1.8f}, {300, 1.7f}, {251, 1.7f},
                          {250, 1.5f}, {201, 1.5f},   {200, 1.0f}, {50, 1.0f}};
    for (const Band& b : bands) EXPECT_FLOAT_EQ(screenSizeDivisor(b.mm), b.divisor) << b.mm << " mm";
    // 1080 x 1920 at 420 dpi is a phone (about 133 mm); the same pixels at 160 dpi (about
    // 350 mm) divide by 1.8.
    EXPECT_NEAR(screenDiagonalMm(1080, 1920, 420), 133.2f, 0.5f);
    EXPECT_NEAR(screenDiagonalMm(1080, 1920, 160), 350.0f, 1.0f);
    EXPECT_FLOAT_EQ(screenSizeDivisor(screenDiagonalMm(1080, 1920, 160)), 1.8f);
    EXPECT_FLOAT_EQ(screenDiagonalMm(1080, 1920, 0), screenDiagonalMm(1080, 1920, 300));
}

TEST(ScreenSizeRule, NineAnchorsPlaceTheElementWithItsMargins) {
    // A 100 x 20 element at scale 2 on an 800 x 600 screen; margins overall 1, left 2, right 3,
    // top 4, bottom 5 (in element units, so doubled on screen).
    const ScreenMargins m{1, 2, 3, 4, 5};
    const Vector2 screen(800, 600), size(100, 20);
    struct Case {
        ScreenAnchor anchor;
        float x, y;
    };
    const float left = 2 * (1 + 2), centreX = 400 - 100, right = 800 - 2 * (100 + 1 + 3);
    const float top = 2 * (1 + 4), centreY = 300 - 20, bottom = 600 - 2 * (20 + 1 + 5);
    const Case cases[] = {
        {ScreenAnchor::LeftTop, left, top},          {ScreenAnchor::MiddleTop, centreX, top},
        {ScreenAnchor::RightTop, right, top},        {ScreenAnchor::LeftMiddle, left, centreY},
        {ScreenAnchor::Middle, centreX, centreY},    {ScreenAnchor::RightMiddle, right, centreY},
        {ScreenAnchor::LeftBottom, left, bottom},    {ScreenAnchor::MiddleBottom, centreX, bottom},
        {ScreenAnchor::RightBottom, right, bottom},
    };
    for (const Case& c : cases) {
        Rect r = anchoredRect(c.anchor, screen, size, 2, m);
        EXPECT_EQ(r, Rect(c.x, c.y, 200, 40)) << "anchor " << static_cast<int>(c.anchor);
    }
}

TEST(ScreenSizeRule, TheLastAnchorFlagSetWins) {
    AnchorFlags flags{};
    EXPECT_FALSE(anchorFromFlags(flags).has_value());
    flags[static_cast<size_t>(ScreenAnchor::MiddleTop)] = true;
    flags[static_cast<size_t>(ScreenAnchor::MiddleBottom)] = true;
    EXPECT_EQ(anchorFromFlags(flags), ScreenAnchor::MiddleBottom);
    flags[static_cast<size_t>(ScreenAnchor::LeftTop)] = true;
    EXPECT_EQ(anchorFromFlags(flags), ScreenAnchor::MiddleBottom);
    EXPECT_EQ(anchorFromFlags(flagsOf(ScreenAnchor::RightMiddle)), ScreenAnchor::RightMiddle);
}

}  // namespace

// The race's readouts and pause menu as a child sees them, on the light levels too: the coins,
// points and clock read against whatever the level shows behind them, the sensitivity knob is
// round at every screen shape, and the chosen steering mode stands out from the other one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/level/DaveDevudiLevelControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(const Color& c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }
float contrast(const Color& a, const Color& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color over(const Color& fg, const Color& bg) {
    return Color(fg.r * fg.a + bg.r * (1 - fg.a), fg.g * fg.a + bg.g * (1 - fg.a), fg.b * fg.a + bg.b * (1 - fg.a), 1);
}

Rect boundsOf(const DrawQuad& q) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2& p : q.corners) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
bool covers(const Rect& outer, const Rect& inner) {
    return outer.xMin() <= inner.xMin() && outer.yMin() <= inner.yMin() && outer.xMax() >= inner.xMax() &&
           outer.yMax() >= inner.yMax();
}

// The brightest the level's sky shows: the lightest tenth of its picture, averaged.
Color lightSky(const Texture2D& sky) {
    std::vector<Color> px;
    for (int y = 0; y < sky.height(); y += std::max(1, sky.height() / 64))
        for (int x = 0; x < sky.width(); x += std::max(1, sky.width() / 64)) px.push_back(sky.getPixel(x, y));
    std::sort(px.begin(), px.end(), [](const Color& a, const Color& b) { return luminance(a) > luminance(b); });
    const size_t n = std::max<size_t>(1, px.size() / 10);
    Color sum(0, 0, 0, 1);
    for (size_t i = 0; i < n; ++i) sum.r += px[i].r / n, sum.g += px[i].g / n, sum.b += px[i].b / n;
    return sum;
}

struct Race : test::RaceLevelRun {
    // The steering choice in the pause menu is a handheld's, so the race runs on a phone preset
    // unless told otherwise; the screen takes the given shape.
    Race(int n, int width, int height, const char* preset = "phone") : RaceLevelRun(preset) {
        Screen::state().width = width;
        Screen::state().height = height;
        ui::UiSystem::get().setDrawsWhenHeadless(true);
        open(n);
        runToRace(20);
    }
};

}  // namespace

// Each readout's letters, against the level's lightest sky seen through everything the HUD
// draws under them, on a sand level and an ice level.
TEST(RaceHud, TheReadoutsReadAgainstTheLightestSkyOnSandAndIce) {
    for (int levelId : {1, 16}) {
        SCOPED_TRACE("level " + std::to_string(levelId));
        Race r(levelId, 1280, 720, "desktop");
        ASSERT_TRUE(r.level->SkyCubeTop);
        auto sky = r.level->SkyCubeTop->getTexture("_MainTex");
        ASSERT_TRUE(sky);
        const Color backdrop = lightSky(*sky);
        const auto& quads = DrawList2D::current().quads();
        for (const char* name : {"CoinText", "PointText", "TimeText"}) {
            SCOPED_TRACE(name);
            auto* text = SceneObject::find(name)->getComponent<ui::Text>();
            ASSERT_FALSE(text->text.empty());
            const Rect box = text->rectTransform()->screenBoundsFromTop();
            int glyphs = 0;
            float worst = 1e9f;
            for (size_t i = 0; i < quads.size(); ++i) {
                const Rect g = boundsOf(quads[i]);
                if (!quads[i].texture || !covers(box, g)) continue;
                // A glyph of the readout: what was drawn under it, over the sky.
                Color behind = backdrop;
                for (size_t j = 0; j < i; ++j)
                    if (covers(boundsOf(quads[j]), g))
                        behind = over(quads[j].color, behind);
                worst = std::min(worst, contrast(over(quads[i].color, behind), behind));
                ++glyphs;
            }
            EXPECT_GT(glyphs, 0);
            EXPECT_GT(worst, 3.0f) << "lightest sky lum " << luminance(backdrop);
        }
    }
}

namespace {

// The pause menu, opened with the pause button's own action.
void pause(Race& r) {
    r.level->MenuButtonPressed();
    r.h.step(3);
    ASSERT_TRUE(SceneObject::find("MenuUI")->activeInHierarchy());
}

// The drawn quad of an element's picture (the last one drawn with it).
const DrawQuad* drawnPicture(const std::shared_ptr<Texture2D>& sprite) {
    const DrawQuad* found = nullptr;
    for (const DrawQuad& q : DrawList2D::current().quads())
        if (q.texture == sprite) found = &q;
    return found;
}

// An element's face as drawn: its picture's tint times the colour of the middle of its picture
// (on average, or its lightest pixel), over all that was drawn under it, over the sky.
enum class Face { Mean, Lightest };
Color faceAsDrawn(const char* name, const Color& sky, Face which) {
    auto* img = SceneObject::find(name)->getComponent<ui::Image>();
    const Rect b = img->rectTransform()->screenBoundsFromTop();
    const Texture2D& t = *img->sprite;
    Color mean(0, 0, 0, 1), lightest(0, 0, 0, 1);
    int n = 0;
    for (int y = t.height() / 4; y < 3 * t.height() / 4; ++y)
        for (int x = t.width() / 4; x < 3 * t.width() / 4; ++x, ++n) {
            const Color p = t.getPixel(x, y);
            mean.r += p.r, mean.g += p.g, mean.b += p.b;
            if (luminance(p) > luminance(lightest)) lightest = p;
        }
    const Color pixel = which == Face::Mean ? Color(mean.r / n, mean.g / n, mean.b / n, 1) : lightest;
    Color behind = sky;
    for (const DrawQuad& q : DrawList2D::current().quads()) {
        const Rect u = boundsOf(q);
        const bool self = q.texture == img->sprite && std::abs(u.width - b.width) < 1 && std::abs(u.height - b.height) < 1 &&
                          std::abs(u.x - b.x) < 1 && std::abs(u.y - b.y) < 1;
        if (self) return over(Color(q.color.r * pixel.r, q.color.g * pixel.g, q.color.b * pixel.b, q.color.a), behind);
        if (covers(u, b)) behind = over(q.color, behind);
    }
    ADD_FAILURE() << name << " is not drawn";
    return behind;
}

}  // namespace

// The sensitivity knob is a round dot wherever it is slid to, on a wide phone, a desktop, a
// tablet and a phone held upright.
TEST(RaceHud, TheSensitivityKnobIsRoundAtEveryScreenShape) {
    const struct {
        int width, height;
    } shapes[] = {{2400, 1080}, {1280, 720}, {2048, 1536}, {1080, 2400}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Race r(1, shape.width, shape.height);
        pause(r);
        SceneObject* sliderObj = SceneObject::find("TiltSensivity");
        SceneObject* knobObj = SceneObject::find("Handle");
        ASSERT_TRUE(sliderObj && knobObj) << "the sensitivity slider is not shown";
        auto* slider = sliderObj->getComponent<ui::Slider>();
        auto* knob = knobObj->getComponent<ui::Image>();
        ASSERT_TRUE(slider && knob && knob->sprite);
        for (float value : {0.0f, 0.5f, 1.0f}) {
            slider->setValue(value);
            r.h.step(1);
            const DrawQuad* q = drawnPicture(knob->sprite);
            ASSERT_NE(q, nullptr);
            const Rect b = boundsOf(*q);
            EXPECT_GT(b.width, 10.0f) << "at " << value;
            EXPECT_NEAR(b.width / b.height, 1.0f, 0.02f) << b.width << " x " << b.height << " at " << value;
        }
    }
}

// The steering choice in the pause menu: whichever mode is chosen, its button looks plainly
// different from the other one, and both captions read on their buttons as drawn over the
// menu and the level's lightest sky.
TEST(RaceHud, TheChosenSteeringModeStandsOutAndBothCaptionsRead) {
    Race r(1, 2400, 1080);
    const Color sky = lightSky(*r.level->SkyCubeTop->getTexture("_MainTex"));
    pause(r);
    auto face = [&](const char* name) { return faceAsDrawn(name, sky, Face::Mean); };
    const struct {
        const char* tap;
        const char* chosen;
    } choices[] = {{"WheelButton", "WheelButton"}, {"TiltButton", "TiltButton"}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.chosen);
        SceneObject::find(choice.tap)->getComponent<ui::Button>()->onClick.invoke();
        r.h.step(2);
        std::map<std::string, Color> drawn;
        for (const char* button : {"TiltButton", "WheelButton"}) {
            drawn[button] = face(button);
            const Color caption = SceneObject::find(std::string(button) + "Label")->getComponent<ui::Text>()->color;
            EXPECT_GT(contrast(caption, drawn[button]), 3.0f) << button << "'s caption on its button";
        }
        const Color a = drawn["TiltButton"], b = drawn["WheelButton"];
        EXPECT_GT(std::hypot(a.r - b.r, a.g - b.g, a.b - b.b), 0.3f) << "chosen and not chosen look alike";
        EXPECT_GT(contrast(a, b), 1.5f) << "chosen and not chosen are as light as each other";
    }
}

// The orange buttons of the race and its pause menu: each white caption reads at least 3:1 on
// the lightest part of its button as drawn over the level's lightest sky.
TEST(RaceHud, WhiteCaptionsReadOnTheOrangeButtons) {
    Race r(1, 2400, 1080);
    const Color sky = lightSky(*r.level->SkyCubeTop->getTexture("_MainTex"));
    auto readable = [&](const char* button) {
        const Color caption = SceneObject::find(std::string(button) + "Label")->getComponent<ui::Text>()->color;
        const Color face = faceAsDrawn(button, sky, Face::Lightest);
        EXPECT_GT(contrast(caption, face), 3.0f) << button << " (" << face.r << ", " << face.g << ", " << face.b << ")";
    };
    r.h.step(1);
    for (const char* button : {"ViewButton", "HornButton", "BoostButton"}) readable(button);
    pause(r);
    for (const char* button : {"ResumeButton", "RestartButton", "MainMenuButton"}) readable(button);
}

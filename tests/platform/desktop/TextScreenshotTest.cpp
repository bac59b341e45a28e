// Dialog lines of five writing systems drawn in a real window by both toolkits: every line's
// glyphs exist (no missing-glyph boxes, counted from the shaper's glyph ids) and leave ink
// inside the line's own rect.
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

namespace {

class LabelProbe : public Component {
public:
    std::function<void()> draw;
    void onGui() override {
        if (draw) draw();
    }
};

struct Line {
    const char* language;
    const char* text;
};
// The accept caption or the age question of each language, as the dialogs show them.
const Line kLines[] = {
    {"German", "IN WELCHEM JAHR BIST DU GEBOREN? Grüße"},
    {"Hindi", "आपका जन्म किस वर्ष हुआ था? मैं स्वीकार करता हूँ"},
    {"Japanese", "出生年をお答えください。承諾します"},
    {"Hebrew", "באיזו שנה נולדת?"},
    {"Thai", "คุณเกิดปีใด? ข้าพเจ้ายอมรับ"},
};
constexpr int kWidth = 640, kLineHeight = 56;

int missingGlyphs(const ui::TextLayoutResult& r) {
    int n = 0;
    for (const ui::PlacedGlyph& g : r.glyphs) n += g.glyphId == 0;
    return n;
}

class TextWindowTest : public WindowTest {
protected:
    void SetUp() override {
        open(kWidth, kLineHeight * 6);
        SceneObject* cam = SceneObject::create("Camera");
        Camera* c = cam->addComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::white();
    }
    // Dark pixels in the rows [top, top + height).
    int inkInRows(int top, int height) const {
        int dark = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Px p = pixel(x, y);
                dark += p.r < 110 && p.g < 110 && p.b < 110;
            }
        return dark;
    }
    // With CC_SCREENSHOT_DIR set, the next frame is kept there for a person to look at.
    void keepNextFrame(const char* name) {
        if (const char* dir = std::getenv("CC_SCREENSHOT_DIR")) backend->requestScreenshot(std::string(dir) + "/" + name);
    }
};

}  // namespace

TEST_F(TextWindowTest, DialogLinesOfFiveWritingSystemsDrawEveryGlyphInTheRetainedToolkit) {
    SceneObject* canvasObj = SceneObject::create("Canvas");
    canvasObj->addComponent<ui::Canvas>();
    std::vector<ui::Text*> texts;
    for (size_t i = 0; i < std::size(kLines); ++i) {
        // Rows of kLineHeight from the top; the canvas centre is the screen centre.
        const float y = kLineHeight * 3.0f - kLineHeight * (static_cast<float>(i) + 0.5f);
        SceneObject* o = ui::createElement(kLines[i].language, canvasObj, {0, y}, {kWidth - 20.0f, kLineHeight});
        auto* t = o->addComponent<ui::Text>();
        t->text = kLines[i].text;
        t->fontSize = 24;
        t->color = Color::black();
        t->alignment = kLines[i].language == std::string("Hebrew") ? ui::TextAnchor::MiddleRight : ui::TextAnchor::MiddleLeft;
        texts.push_back(t);
    }
    harness->step();
    keepNextFrame("text-retained.png");
    harness->step();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(kLines[i].language);
        const ui::TextLayoutResult r = texts[i]->layout();
        EXPECT_EQ(missingGlyphs(r), 0);
        EXPECT_EQ(r.lines.size(), 1u);
        EXPECT_GT(inkInRows(static_cast<int>(i) * kLineHeight, kLineHeight), 150);
    }
    // Nothing is drawn below the last line.
    EXPECT_EQ(inkInRows(kLineHeight * 5 + 4, kLineHeight - 4), 0);
}

TEST_F(TextWindowTest, TheSameLinesDrawEveryGlyphAsImmediateModeLabels) {
    auto* p = SceneObject::create("Labels")->addComponent<LabelProbe>();
    ui::GUIStyle style;
    style.fontSize = 24;
    style.normal.textColor = Color::black();
    p->draw = [&] {
        for (size_t i = 0; i < std::size(kLines); ++i)
            ui::GUI::label(Rect(10, static_cast<float>(i) * kLineHeight, kWidth - 20.0f, kLineHeight), kLines[i].text, style);
    };
    harness->step();
    keepNextFrame("text-immediate.png");
    harness->step();
    for (size_t i = 0; i < std::size(kLines); ++i) {
        SCOPED_TRACE(kLines[i].language);
        ui::TextSettings s;
        s.pixelSize = 24;
        EXPECT_EQ(missingGlyphs(ui::layoutText(kLines[i].text, s, kWidth - 20.0f, kLineHeight)), 0);
        EXPECT_GT(inkInRows(static_cast<int>(i) * kLineHeight, kLineHeight), 150);
    }
}

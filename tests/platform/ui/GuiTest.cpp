/*
 * Checks the immediate-mode GUI by running small drawing functions inside a component's onGui and
 * watching both the input they take and the quads they leave. A frame calls onGui several times,
 * for its regular passes and for input events, so a control reports a click by returning true in
 * one pass only. Test functions capture locals by reference, which lets a test change what is
 * drawn between frames and count what was clicked. The draw list is emptied before a frame whose
 * output is inspected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

using namespace cc;
using namespace cc::ui;

namespace {
// A component whose onGui is a test-supplied function.
class GuiProbe : public Component {
public:
    std::function<void()> draw;
    // Counted before draw is looked at, so a probe without a function can still measure how often
    // onGui runs.
    int passes = 0;
    void onGui() override {
        ++passes;
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    // The harness member is built before this body runs, so the 800 x 600 size set here replaces
    // whatever the harness began with. The rects and touch positions in the tests depend on that
    // size.
    GuiTest() {
        Screen::state().width = 800;
        Screen::state().height = 600;
        GUI::install();
    }
    // The function is kept in the component and called in later frames, so locals it captures by
    // reference must outlive those frames. An empty function is allowed.
    GuiProbe* probe(const std::string& name, std::function<void()> draw) {
        auto* p = SceneObject::create(name)->addComponent<GuiProbe>();
        p->draw = std::move(draw);
        return p;
    }
    // Without the clear, quads from earlier steps could be counted along with the new ones. The
    // result is a copy and stays valid when a later frame refills the list.
    std::vector<DrawQuad> frame() {
        DrawList2D::current().clear();
        h.step();
        return DrawList2D::current().quads();
    }
    // Touches are y up; GUI rects are y down.
    static Vector2 gui(float x, float y) { return {x, 600 - y}; }
    Harness h;
};

// Takes the smallest x and y over the corners separately, which gives the upper left of the
// bounding box even for a rotated quad, where corner 0 may be elsewhere.
Vector2 minCorner(const DrawQuad& q) {
    Vector2 m = q.corners[0];
    for (const auto& c : q.corners) m = glm::min(m, c);
    return m;
}
Vector2 maxCorner(const DrawQuad& q) {
    Vector2 m = q.corners[0];
    for (const auto& c : q.corners) m = glm::max(m, c);
    return m;
}
}  // namespace

TEST_F(GuiTest, ButtonIsTrueOnReleaseInsideOnly) {
    int clicks = 0;
    std::vector<EventType> clickedIn;
    probe("Buttons", [&] {
        if (GUI::button(Rect(100, 100, 200, 50), "Play")) {
            ++clicks;
            clickedIn.push_back(GuiEvent::current().type);
        }
    });
    h.touchDown(gui(150, 120));
    h.step();
    EXPECT_EQ(clicks, 0) << "not on the press";
    // The press gives the button the hot control, which ties the later release to it. The drag to
    // the outside below must end with the control given up but no click.
    EXPECT_TRUE(GUIUtility::hasHotControl());
    h.touchUp(gui(160, 130));
    h.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedIn, std::vector<EventType>{EventType::Used}) << "in the event pass, which the button used";

    h.touchDown(gui(150, 120));  // pressed inside, released outside
    h.step();
    h.touchMove(gui(500, 400));
    h.step();
    h.touchUp(gui(500, 400));
    h.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(GUIUtility::hasHotControl());

    h.touchDown(gui(10, 10));  // pressed outside, released inside
    h.step();
    h.touchUp(gui(150, 120));
    h.step();
    EXPECT_EQ(clicks, 1);

    h.click(gui(299, 149));  // the mouse works too; the far edge is inside
    h.step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(GuiTest, PassCountIsTwoPerFramePlusTwoPerInputEvent) {
    auto* p = probe("Counter", nullptr);
    // The first frame is left out of the measurement; the baseline is taken after it.
    h.step();
    const int idle = p->passes;
    h.step();
    EXPECT_EQ(p->passes - idle, 2);
    h.touchDown(gui(1, 1));
    h.step();
    // The idle frame gave 2 passes. This one adds 2 regular passes and 2 for the touch, which
    // makes 6. The next has two events and adds 2 + 4, which makes 12.
    EXPECT_EQ(p->passes - idle, 6);
    h.touchUp(gui(1, 1));
    h.pressKey(KeyCode::A);
    h.step();
    EXPECT_EQ(p->passes - idle, 12) << "a release and a key: two events";
}

TEST_F(GuiTest, DepthOrdersInputAcrossComponentsAndTheFrontMostControlTakesTheTap) {
    int back = 0, front = 0;
    // Created first, so called first, yet behind: depth decides, not call order.
    probe("Front", [&] {
        GUI::setDepth(-10);
        if (GUI::button(Rect(0, 0, 400, 300), "")) ++front;
    });
    probe("Back", [&] {
        GUI::setDepth(5);
        if (GUI::button(Rect(0, 0, 800, 600), "")) ++back;
    });
    // Both buttons lie under this point. The one with the lower depth is in front, and the tap it
    // takes must not reach the other.
    h.tap(gui(100, 100));
    h.step();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    h.tap(gui(600, 500));  // only the back button is here
    h.step();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(GuiTest, DepthOrdersDrawingBackToFront) {
    auto red = std::make_shared<Texture2D>(2, 2), blue = std::make_shared<Texture2D>(2, 2);
    probe("Front", [&] {
        GUI::setDepth(-100);
        // The two textures are the same size and differ only as objects, so comparing the pointers
        // tells which probe drew a quad.
        GUI::drawTexture(Rect(0, 0, 10, 10), red);
    });
    probe("Back", [&] { GUI::drawTexture(Rect(0, 0, 10, 10), blue); });  // depth 0 by default
    auto quads = frame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, blue);
    EXPECT_EQ(quads[1].texture, red) << "drawn last, so in front";
}

TEST_F(GuiTest, DrawTextureScaleModes) {
    auto wide = std::make_shared<Texture2D>(200, 100);  // 2:1 into a square
    // The probe reads mode through a reference, so the loop below changes the picture by assigning
    // to it before each frame.
    ScaleMode mode = ScaleMode::StretchToFill;
    probe("Picture", [&] { GUI::drawTexture(Rect(100, 100, 100, 100), wide, mode); });
    struct Case {
        ScaleMode mode;
        Vector2 min, max, uvMin, uvMax;
    };
    // To fit, the 200 x 100 picture shrinks by half to 100 x 50 and is centred, hence y 125 to
    // 175. To crop, it keeps its size, and the middle 100 of its 200 columns show, which is u 0.25
    // to 0.75.
    const Case cases[] = {
        {ScaleMode::StretchToFill, {100, 100}, {200, 200}, {0, 0}, {1, 1}},
        {ScaleMode::ScaleToFit, {100, 125}, {200, 175}, {0, 0}, {1, 1}},
        {ScaleMode::ScaleAndCrop, {100, 100}, {200, 200}, {0.25f, 0}, {0.75f, 1}},
    };
    for (const Case& c : cases) {
        mode = c.mode;
        auto quads = frame();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(minCorner(quads[0]), c.min) << static_cast<int>(c.mode);
        EXPECT_EQ(maxCorner(quads[0]), c.max) << static_cast<int>(c.mode);
        // Corner 3 lies on the left edge and corner 1 on the right, so their u values give the
        // visible part of the texture's width.
        EXPECT_FLOAT_EQ(quads[0].uv[3].x, c.uvMin.x);
        EXPECT_FLOAT_EQ(quads[0].uv[1].x, c.uvMax.x);
    }
}

TEST_F(GuiTest, ColourMatrixAndRotationApplyToDrawingAndHitTests) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    int clicks = 0;
    Affine2D seen;
    probe("Spinner", [&] {
        GUI::setColor(Color(1, 1, 1, 0.5f));
        const Affine2D saved = GUI::matrix();
        // Turned about its own centre, the bar of x 300 to 500 and y 290 to 310 becomes x 390 to
        // 410 and y 200 to 400. The corner at (300, 290), offset (-100, -10), moves to offset (10,
        // -100), that is (410, 200).
        GUIUtility::rotateAroundPivot(90, {400, 300});
        // A wide bar about the centre becomes a tall one.
        GUI::drawTexture(Rect(300, 290, 200, 20), tex);
        if (GUI::button(Rect(300, 290, 200, 20), "")) ++clicks;
        // Rotating changes the current matrix, so the saved one is put back by hand for whatever
        // this component draws next.
        GUI::setMatrix(saved);
        seen = GUI::matrix();
    });
    probe("Other", [&] {
        // State does not leak from one component to the next.
        EXPECT_EQ(GUI::color(), Color::white());
        EXPECT_TRUE(GUI::matrix().isAxisAligned());
    });
    auto quads = frame();
    ASSERT_GE(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    EXPECT_NEAR(minCorner(quads[0]).x, 390, 1e-3);
    EXPECT_NEAR(maxCorner(quads[0]).x, 410, 1e-3);
    EXPECT_NEAR(minCorner(quads[0]).y, 200, 1e-3);
    EXPECT_NEAR(maxCorner(quads[0]).y, 400, 1e-3);
    // Clockwise on screen: the bar's left end now points up (smaller y).
    EXPECT_NEAR(quads[0].corners[0].x, 410, 1e-3) << "top-left corner swings to the right";
    EXPECT_EQ(seen.a, 1.0f);

    h.tap(gui(400, 220));  // inside the rotated bar, outside the unrotated one
    h.step();
    EXPECT_EQ(clicks, 1);
    // At x 480 the point is outside the rotated bar's 390 to 410. A hit test that ignored the
    // matrix would count it.
    h.tap(gui(480, 300));  // inside the unrotated bar only
    h.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, LabelsUseTheStyleAndInvisibleButtonsStillTakeTaps) {
    GUIStyle style;
    style.fontSize = 20;
    style.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1);
    int taps = 0;
    probe("Marker", [&] {
        // The GUI colour multiplies the style's text colour: red 0.9 * 1 stays 0.9, and alpha 1 *
        // 0.5 becomes 0.5.
        GUI::setColor(Color(1, 1, 1, 0.5f));
        GUI::label(Rect(0, 0, 200, 20), "vmi", style);
        GUI::setColor(Color(1, 1, 1, 0));
        if (GUI::button(Rect(0, 100, 100, 100), "hidden")) ++taps;
    });
    auto quads = frame();
    ASSERT_EQ(quads.size(), 3u) << "three glyphs; the transparent button draws nothing";
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].color.r, 0.9f);
    EXPECT_LT(maxCorner(quads[2]).y, 21.0f);
    h.tap(gui(50, 150));
    h.step();
    EXPECT_EQ(taps, 1);
}

// Labels keep their layouts between passes; a change of text, box, size or alignment shows at once.
TEST_F(GuiTest, ALabelShowsEveryChangeOfItsTextBoxSizeAndAlignment) {
    struct Shown {
        std::string text = "ab";
        Rect box{0, 0, 100, 30};
        int size = 20;
        TextAnchor alignment = TextAnchor::UpperLeft;
    } shown;
    probe("Label", [&] {
        GUIStyle style;
        style.fontSize = shown.size;
        style.alignment = shown.alignment;
        GUI::label(shown.box, shown.text, style);
    });
    auto leftOf = [](const std::vector<DrawQuad>& q) { return minCorner(q.front()).x; };
    auto widthOf = [](const std::vector<DrawQuad>& q) { return maxCorner(q.back()).x - minCorner(q.front()).x; };
    std::vector<DrawQuad> q = frame();
    ASSERT_EQ(q.size(), 2u);
    const float left = leftOf(q), width = widthOf(q);
    shown.text = "abc";
    EXPECT_EQ(frame().size(), 3u);
    shown.alignment = TextAnchor::UpperRight;
    q = frame();
    // Right alignment moves the short text towards the far side of the 100-wide box, so its left
    // edge has to jump by a clear distance.
    EXPECT_GT(leftOf(q), left + 40);
    shown.box.width = 300;
    // The box grew by 200, and right-aligned text should shift by about as much; 150 leaves room
    // for rounding.
    EXPECT_GT(leftOf(frame()), leftOf(q) + 150) << "the right edge moved with the box";
    // The first label again, only larger.
    shown.alignment = TextAnchor::UpperLeft;
    shown.box.width = 100;
    // Text, box and alignment are those of the first frame again and only the size differs. A kept
    // layout found without regard to size would show the old width here instead of roughly twice
    // it.
    shown.size = 40;
    shown.text = "ab";
    q = frame();
    EXPECT_GT(widthOf(q), width * 1.6f);
    EXPECT_NEAR(leftOf(q), left, 3.0f);
}

TEST_F(GuiTest, TextFieldTakesFocusOnPressAndTypedKeys) {
    std::string text = "ab";
    std::string area = "long text that wraps in a narrow area";
    probe("Form", [&] {
        // The field hands back the edited text, and storing it is what carries an edit into the
        // next pass. The area's result is not stored, so its text stays as it was.
        text = GUI::textField(Rect(10, 10, 200, 30), text);
        GUI::textArea(Rect(10, 100, 60, 300), area);
    });
    h.pressKey(KeyCode::C);  // no focus yet
    h.step();
    h.releaseKey(KeyCode::C);
    EXPECT_EQ(text, "ab");
    h.tap(gui(20, 20));
    h.step();
    // The text goes from ab to abd, back to ab and then to abe, so typing and rubbing out both act
    // at the end.
    h.tapKey(KeyCode::D);
    h.step();
    h.tapKey(KeyCode::Backspace);
    h.step();
    h.tapKey(KeyCode::E);
    h.step();
    EXPECT_EQ(text, "abe");
    auto quads = frame();
    float lowest = 0;
    for (const auto& q : quads) lowest = std::max(lowest, maxCorner(q).y);
    EXPECT_GT(lowest, 150) << "the text area wraps onto several lines";
}

// Uses a plain TEST with its own harness, because the fixture's constructor would already have
// called GUI::install().
TEST(GuiWithoutInstall, FirstUseInstallsTheRunner) {
    Harness h;
    int clicks = 0;
    auto* p = SceneObject::create("Late")->addComponent<GuiProbe>();
    p->draw = [&] {
        if (GUI::button(Rect(0, 0, 100, 100), "x")) ++clicks;
    };
    h.step();
    // The screen size is not set here, so the touch is measured from the actual height: 50 pixels
    // below the top, in the middle of the button.
    h.tap({50, static_cast<float>(Screen::height()) - 50});
    h.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, AQuarterScaleMatrixDrawsAndHitTestsOnAFinerGrid) {
    auto icon = std::make_shared<Texture2D>(8, 8);
    GUIStyle iconStyle;
    iconStyle.normal.background = icon;
    int taps = 0;
    probe("Icon", [&] {
        // At a quarter scale the button's edges land at 402 / 4 = 100.5 and 442 / 4 = 110.5.
        // Rounding to whole pixels before scaling the quad or the hit area would lose the half.
        GUI::setMatrix(Affine2D::scale({0.25f, 0.25f}));
        if (GUI::button(Rect(402, 402, 40, 40), "", iconStyle)) ++taps;  // a quarter pixel steps
    });
    auto quads = frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, icon);
    EXPECT_FLOAT_EQ(minCorner(quads[0]).x, 100.5f);
    EXPECT_FLOAT_EQ(maxCorner(quads[0]).y, 110.5f);
    h.tap(gui(105, 105));
    h.step();
    EXPECT_EQ(taps, 1);
    h.tap(gui(99, 105));
    h.step();
    EXPECT_EQ(taps, 1);
}

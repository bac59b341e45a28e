// Both user-interface toolkits drawn in a real window: a filled image, an immediate-mode
// button with its click, and text.
#include <SDL2/SDL.h>

#include <functional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

namespace {

// Lets each test write its immediate-mode GUI as a lambda: onGui forwards to `draw`, and the check
// lets frames run before a test has set it.
class GuiProbe : public Component {
public:
    std::function<void()> draw;
    void onGui() override {
        if (draw) draw();
    }
};

// A 320 x 240 window with a white camera background and an empty canvas. `open` has to come first
// in SetUp, since it creates the harness and backend that the tests step and read pixels from.
class UiWindowTest : public WindowTest {
protected:
    void SetUp() override {
        open(320, 240);
        SceneObject* cam = SceneObject::create("Camera");
        Camera* c = cam->addComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        // White stands for "nothing drawn here" in the pixel checks below.
        c->backgroundColor = Color::white();
        canvasObj = SceneObject::create("Canvas");
        canvasObj->addComponent<ui::Canvas>();
        canvasObj->addComponent<ui::GraphicRaycaster>();
        SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
    }
    // A left click at window point (x, y), down in one frame and up in the next.
    void click(int x, int y) {
        // Goes through SDL's event queue instead of the harness's own input calls. SDL counts y
        // from the top, as `pixel` does, so a test can use the same coordinates for both.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        harness->step();
        // Only the type changes, so the release keeps the button and position of the press.
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        harness->step();
    }
    SceneObject* canvasObj = nullptr;
};

}  // namespace

TEST_F(UiWindowTest, AHalfFilledImageCoversTheLeftHalfOfItsRect) {
    // 200 x 40 centred on the 320 x 240 screen: x 60..260, y 100..140.
    SceneObject* o = ui::createElement("Bar", canvasObj, {0, 0}, {200, 40});
    auto* img = o->addComponent<ui::Image>();
    img->color = Color::green();
    img->type = ui::ImageType::Filled;
    img->fillMethod = ui::FillMethod::Horizontal;
    // Half of the 200 pixel width puts the edge of the fill at x = 60 + 100 = 160; the samples at
    // 157 and 163 lie three pixels to either side of it.
    img->fillAmount = 0.5f;
    harness->step(2);
    EXPECT_TRUE(near(pixel(62, 102), 0, 255, 0)) << pixel(62, 102);
    EXPECT_TRUE(near(pixel(157, 137), 0, 255, 0)) << pixel(157, 137);
    EXPECT_TRUE(near(pixel(163, 120), 255, 255, 255)) << pixel(163, 120);  // the empty half
    EXPECT_TRUE(near(pixel(258, 120), 255, 255, 255)) << pixel(258, 120);
    EXPECT_TRUE(near(pixel(58, 120), 255, 255, 255)) << pixel(58, 120);
    // The fill now spans x 160..260, so the two ends swap colours.
    img->fillOrigin = ui::FillOrigin::Right;
    harness->step();
    EXPECT_TRUE(near(pixel(62, 120), 255, 255, 255)) << pixel(62, 120);
    EXPECT_TRUE(near(pixel(258, 120), 0, 255, 0)) << pixel(258, 120);
}

TEST_F(UiWindowTest, AGuiButtonDrawsAtItsRectAndAClickInsideIsOneClick) {
    int clicks = 0;
    auto* p = SceneObject::create("Buttons")->addComponent<GuiProbe>();
    p->draw = [&] {
        // Runs in every stepped frame, so the count also shows that a press and its release
        // together make `button` return true just once.
        if (ui::GUI::button(Rect(40, 60, 120, 50), "Play")) ++clicks;
    };
    harness->step(2);
    // The button face covers its rect and nothing else.
    auto inside = pixel(45, 85), outside = pixel(30, 85), below = pixel(100, 115);
    // Asks only that some channel differs from white by more than 20, which leaves the button's
    // actual colour open.
    EXPECT_FALSE(near(inside, 255, 255, 255, 20)) << inside;
    EXPECT_TRUE(near(outside, 255, 255, 255)) << outside;
    EXPECT_TRUE(near(below, 255, 255, 255)) << below;
    click(100, 85);
    EXPECT_EQ(clicks, 1);
    // The rect ends at x = 40 + 120 = 160, so 200 misses it.
    click(200, 85);  // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWindowTest, TextIsDrawnInItsColourInsideItsRect) {
    // 200 x 60 at the centre: x 60..260, y 90..150.
    SceneObject* o = ui::createElement("Label", canvasObj, {0, 0}, {200, 60});
    auto* t = o->addComponent<ui::Text>();
    t->text = "Coconut";
    t->fontSize = 36;
    t->color = Color::black();
    t->alignment = ui::TextAnchor::MiddleCenter;
    harness->step(2);
    int darkInside = 0, darkOutside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            Px c = pixel(x, y);
            // Lighter pixels, such as the soft edges of strokes, count on neither side.
            bool dark = c.r < 100 && c.g < 100 && c.b < 100;
            bool in = x >= 60 && x < 260 && y >= 90 && y < 150;
            (in ? darkInside : darkOutside) += dark;
        }
    EXPECT_GT(darkInside, 300);  // strokes of seven glyphs
    EXPECT_EQ(darkOutside, 0);
    // Emptying the string in place has to be enough for the next frame to drop the old glyphs.
    t->text.clear();
    harness->step();
    EXPECT_TRUE(near(pixel(160, 120), 255, 255, 255)) << pixel(160, 120);
}

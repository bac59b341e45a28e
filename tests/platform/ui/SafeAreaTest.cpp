// A banner along the top or bottom edge of the screen and the canvases beside it: a canvas that
// fits the safe area keeps what it pins to that edge clear of the banner, still reachable by a
// finger, and the screen-fit check names every element that is still under a banner.
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScreenFit.h"

namespace cc::ui::test {

namespace {
// Screen bounds with y counted from the top, as a banner's rect is.
Rect fromTop(const Image* i) { return rectTransformOf(i->sceneObject())->screenBoundsFromTop(); }

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// A race's top bar and pedals on a 1280 x 720 reference canvas.
struct Hud {
    Image* clock;
    Image* pause;
    Image* gas;
};
}  // namespace

class SafeAreaTest : public UiTest {
protected:
    SafeAreaTest() {
        canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = Vector2(1280, 720);
        canvas->screenMatchMode = ScreenMatchMode::Expand;
        hud.clock = pinned("Clock", Pin::Top, {0, -10}, {220, 64});
        hud.pause = pinned("Pause", Pin::TopRight, {-20, -20}, {72, 72});
        hud.pause->sceneObject().addComponent<Button>();
        hud.gas = pinned("Gas", Pin::BottomRight, {-40, 40}, {150, 150});
        hud.gas->sceneObject().addComponent<Button>();
    }
    ~SafeAreaTest() override { setScreenCover("banner", std::nullopt); }

    Image* pinned(const std::string& name, Pin p, Vector2 pos, Vector2 size) {
        Image* i = image(name, pos, size);
        rectTransformOf(i->sceneObject())->pin(p);
        return i;
    }
    Hud hud{};
};

TEST_F(SafeAreaTest, ACanvasThatFitsTheSafeAreaKeepsItsEdgesBesideABannerAtEitherEdge) {
    canvas->fitSafeArea = true;
    struct Case {
        const char* what;
        int w, h;
        Rect banner;      // top-left origin
        float topInset;   // what the canvas loses at the top and the bottom
        float bottomInset;
    };
    const Case cases[] = {
        {"phone, top banner", 1920, 1080, Rect(-5, -2, 1930, 173), 171, 0},
        {"phone, bottom banner", 1920, 1080, Rect(0, 949, 1920, 131), 0, 131},
        {"20:9 phone, a centred picture at the top", 2400, 1080, Rect(660, 0, 1080, 169), 169, 0},
        {"upright phone, bottom banner", 1080, 1920, Rect(0, 1764, 1080, 156), 0, 156},
        {"tablet, top banner", 2560, 1600, Rect(0, 0, 2560, 158), 158, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::state().width = c.w;
        Screen::state().height = c.h;
        setScreenCover("banner", c.banner);
        EXPECT_EQ(safeAreaInsets(), (EdgeInsets{c.topInset, c.bottomInset}));
        for (const Image* i : {hud.clock, hud.pause, hud.gas}) {
            const Rect r = fromTop(i);
            EXPECT_FALSE(overlap(r, c.banner)) << i->sceneObject().name() << " is under the banner";
            EXPECT_GE(r.yMin(), c.topInset - 0.01f) << i->sceneObject().name();
            EXPECT_LE(r.yMax(), static_cast<float>(c.h) - c.bottomInset + 0.01f) << i->sceneObject().name();
            EXPECT_GE(r.xMin(), 0) << i->sceneObject().name();
            EXPECT_LE(r.xMax(), static_cast<float>(c.w)) << i->sceneObject().name();
        }
        // The whole reference area still fits beside the banner, and the pinned elements keep
        // their reference offsets from the safe area's edges.
        EXPECT_GE(canvas->rootLayout().rect.width, 1280 - 0.01f);
        EXPECT_GE(canvas->rootLayout().rect.height, 720 - 0.01f);
        const float s = canvas->scaleFactor();
        EXPECT_NEAR(fromTop(hud.pause).yMin(), c.topInset + 20 * s, 0.01f);
        EXPECT_NEAR(fromTop(hud.gas).yMax(), static_cast<float>(c.h) - c.bottomInset - 40 * s, 0.01f);
        EXPECT_TRUE(screenFitProblems().empty()) << screenFitProblems().front();
    }
}

TEST_F(SafeAreaTest, ButtonsBesideTheBannerAnswerATapWhereTheyAreDrawn) {
    canvas->fitSafeArea = true;
    int pauses = 0, gas = 0;
    hud.pause->getComponent<Button>()->onClick.addListener([&] { ++pauses; });
    hud.gas->getComponent<Button>()->onClick.addListener([&] { ++gas; });
    for (bool top : {true, false}) {
        const Rect banner = top ? Rect(0, 0, 1280, 100) : Rect(0, 620, 1280, 100);
        setScreenCover("banner", banner);
        for (Image* i : {hud.pause, hud.gas}) {
            const Vector2 c = rectTransformOf(i->sceneObject())->screenBounds().center();
            ASSERT_FALSE(banner.contains(Vector2(c.x, 720 - c.y))) << "the tap would land on the banner";
            h.tap(c);
            h.step();
        }
    }
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(gas, 2);
}

TEST_F(SafeAreaTest, OnlyABannerAlongAnEdgeTakesRoomAndOnlyFromCanvasesThatFitTheSafeArea) {
    struct Case {
        const char* what;
        Rect cover;
        bool fits;
        EdgeInsets insets;
    };
    const Case cases[] = {
        {"a banner across the top", Rect(0, 0, 1280, 100), true, {100, 0}},
        {"a picture in the middle of the screen", Rect(300, 200, 600, 300), true, {0, 0}},
        {"a full-screen picture", Rect(0, 0, 1280, 720), true, {0, 0}},
        {"a banner across the top of a canvas that ignores it", Rect(0, 0, 1280, 100), false, {100, 0}},
    };
    const Rect pauseBefore = fromTop(hud.pause);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->fitSafeArea = c.fits;
        setScreenCover("banner", c.cover);
        EXPECT_EQ(safeAreaInsets(), c.insets);
        const bool moves = c.fits && c.insets.top > 0;
        EXPECT_EQ(fromTop(hud.pause) == pauseBefore, !moves);
    }
    setScreenCover("banner", std::nullopt);
    EXPECT_EQ(safeAreaInsets(), (EdgeInsets{0, 0}));
    canvas->fitSafeArea = true;
    EXPECT_EQ(fromTop(hud.pause), pauseBefore);
}

TEST_F(SafeAreaTest, TheScreenFitCheckNamesWhatIsUnderABanner) {
    Image* backdrop = image("Backdrop", {0, 0}, {100, 100});
    rectTransformOf(backdrop->sceneObject())->stretchToParent();
    setScreenCover("banner", Rect(0, 0, 1280, 100));
    auto problems = screenFitProblems();
    EXPECT_TRUE(mentions(problems, "Canvas/Clock is under the banner"));
    EXPECT_TRUE(mentions(problems, "Canvas/Pause is under the banner"));
    EXPECT_FALSE(mentions(problems, "Canvas/Gas"));
    EXPECT_FALSE(mentions(problems, "Canvas/Backdrop")) << "a backdrop over the whole screen is behind everything";
    EXPECT_EQ(problems.size(), 2u);
    // The banner moves to the bottom: now the pedal is under it.
    setScreenCover("banner", Rect(0, 620, 1280, 100));
    problems = screenFitProblems();
    EXPECT_TRUE(mentions(problems, "Canvas/Gas is under the banner"));
    EXPECT_EQ(problems.size(), 1u);
    // A preview of the safe area moves a fitting canvas without a banner on screen.
    setScreenCover("banner", std::nullopt);
    canvas->fitSafeArea = true;
    const Rect gasBefore = fromTop(hud.gas);
    {
        SafeAreaPreview preview(EdgeInsets{0, 100});
        EXPECT_NEAR(fromTop(hud.gas).yMax(), 720 - 100 - 40 * canvas->scaleFactor(), 0.01f);
    }
    EXPECT_EQ(fromTop(hud.gas), gasBefore);
}

}  // namespace cc::ui::test

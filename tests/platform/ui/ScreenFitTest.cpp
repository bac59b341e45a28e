// Pinned elements on a canvas that keeps its reference area on every screen shape, and the
// check that finds what leaves the screen, is cut off or overlaps.
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Text.h"

namespace cc::ui::test {

using ScreenFitTest = UiTest;

TEST_F(ScreenFitTest, PinnedCornersStayInTheirCornersFromFourThreeToTwentyOneNine) {
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1280, 720);
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    Image* topRight = image("TopRight", {-20, -20}, {200, 70});
    rectTransformOf(topRight->sceneObject())->pin(Pin::TopRight);
    Image* bottomLeft = image("BottomLeft", {20, 20}, {160, 90});
    rectTransformOf(bottomLeft->sceneObject())->pin(Pin::BottomLeft);
    struct Case {
        int w, h;
        float scale;  // screen pixels per canvas unit: the reference area always fits
    };
    for (const Case& c : {Case{1024, 768, 0.8f}, Case{1280, 800, 1.0f}, Case{2400, 1080, 1.5f}, Case{2520, 1080, 1.5f}}) {
        Screen::state().width = c.w;
        Screen::state().height = c.h;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w;
        Vector2 tr[4], bl[4];
        rectTransformOf(topRight->sceneObject())->getWorldCorners(tr);
        rectTransformOf(bottomLeft->sceneObject())->getWorldCorners(bl);
        EXPECT_NEAR(tr[2].x, static_cast<float>(c.w) - 20 * c.scale, 0.01f) << c.w;
        EXPECT_NEAR(tr[2].y, static_cast<float>(c.h) - 20 * c.scale, 0.01f) << c.w;
        EXPECT_NEAR(bl[0].x, 20 * c.scale, 0.01f) << c.w;
        EXPECT_NEAR(bl[0].y, 20 * c.scale, 0.01f) << c.w;
        EXPECT_TRUE(screenFitProblems().empty()) << c.w;
    }
}

TEST_F(ScreenFitTest, FindsElementsOffTheScreenCutTextsAndOverlappingButtons) {
    image("Inside", {0, 0}, {200, 200});
    image("OffRight", {600, 0}, {200, 100});
    auto* caption = createElement("Caption", canvasObj, {0, -250}, {60, 40})->addComponent<Text>();
    caption->text = "Settings";
    caption->fontSize = 30;
    Image* a = image("ButtonA", {-300, 200}, {200, 80});
    a->sceneObject().addComponent<Button>();
    Image* b = image("ButtonB", {-150, 200}, {200, 80});
    b->sceneObject().addComponent<Button>();
    h.step();
    const auto problems = screenFitProblems();
    EXPECT_TRUE(mentions(problems, "Canvas/OffRight leaves the screen"));
    EXPECT_FALSE(mentions(problems, "Canvas/Inside"));
    EXPECT_TRUE(mentions(problems, "Canvas/Caption does not fit its text \"Settings\""));
    EXPECT_TRUE(mentions(problems, "Canvas/ButtonA and Canvas/ButtonB overlap"));
    EXPECT_EQ(problems.size(), 3u);
}

TEST_F(ScreenFitTest, ButtonsUnderAPanelThatTakesTheTouchesDoNotCountAsOverlapping) {
    for (const char* name : {"Left", "Right"}) {
        Image* i = image(name, {std::string(name) == "Left" ? -60.0f : 60.0f, 0}, {200, 80});
        i->sceneObject().addComponent<Button>();
    }
    Image* veil = image("Veil", {0, 0}, {1280, 720});
    veil->color = Color(0, 0, 0, 0.5f);
    h.step();
    EXPECT_TRUE(screenFitProblems().empty());
    veil->raycastTarget = false;  // a veil that lets touches through leaves both buttons reachable
    EXPECT_TRUE(mentions(screenFitProblems(), "Canvas/Left and Canvas/Right overlap"));
}

TEST_F(ScreenFitTest, AScrollListShowsOnlyWhatItsViewLetsThrough) {
    // A view in the middle of the screen over a column of entries far taller than the screen:
    // the entries scrolled away are not on screen, the ones cut by the view's edge are not cut
    // texts, and buttons masked away are not reachable.
    Image* view = image("View", {0, 0}, {300, 300});
    view->sceneObject().addComponent<RectMask2D>();
    for (int i = 0; i < 40; ++i) {
        Image* entry = image("Entry" + std::to_string(i), {0, 500 - 110.0f * static_cast<float>(i)}, {280, 100},
                             &view->sceneObject());
        entry->sceneObject().addComponent<Button>();
        auto* t = createElement("Text", &entry->sceneObject(), {0, 0}, {280, 100})->addComponent<Text>();
        t->text = std::to_string(2026 - i);
        t->fontSize = 40;
    }
    h.step();
    const auto problems = screenFitProblems();
    EXPECT_TRUE(problems.empty()) << problems.front();
    // A view that itself hangs off the screen still counts.
    rectTransformOf(view->sceneObject())->anchoredPosition = Vector2(600, 0);
    h.step();
    EXPECT_TRUE(mentions(screenFitProblems(), "Canvas/View leaves the screen"));
}

TEST_F(ScreenFitTest, OnlyWhatAPlayerCanSeeCountsOffTheScreen) {
    // A HUD slid off to the left: once its group has faded it out nothing of it is on screen,
    // but while any of it still shows it counts.
    struct Case {
        const char* what;
        float hudAlpha, backAlpha;  // the HUD's group and a group on its back button
        bool ignoreHud;             // the button's group ignores the HUD's fade
        bool problem;
    };
    const Case cases[] = {
        {"faded out", 0.0f, 1.0f, false, false},
        {"visible", 1.0f, 1.0f, false, true},
        {"half faded", 0.5f, 1.0f, false, true},
        {"shown HUD, button faded out", 1.0f, 0.0f, false, false},
        {"faded HUD, button shown on its own", 0.0f, 1.0f, true, true},
    };
    SceneObject* hud = createElement("HUD", canvasObj, {-1000, 0}, {400, 200});
    auto* hudGroup = hud->addComponent<CanvasGroup>();
    Image* back = image("Back", {0, 0}, {120, 80}, hud);
    auto* backGroup = back->sceneObject().addComponent<CanvasGroup>();
    for (const Case& c : cases) {
        hudGroup->alpha = c.hudAlpha;
        backGroup->alpha = c.backAlpha;
        backGroup->ignoreParentGroups = c.ignoreHud;
        h.step();
        EXPECT_EQ(mentions(screenFitProblems(), "Canvas/HUD/Back leaves the screen"), c.problem) << c.what;
    }
}

TEST_F(ScreenFitTest, ATextThatShowsNoLettersIsNotOnTheScreen) {
    // A caption left empty until the game fills it draws nothing, wherever its box is.
    auto* caption = createElement("Caption", canvasObj, {-1000, 0}, {200, 60})->addComponent<Text>();
    caption->fontSize = 30;
    h.step();
    EXPECT_TRUE(screenFitProblems().empty());
    caption->text = "Go";
    EXPECT_TRUE(mentions(screenFitProblems(), "Canvas/Caption leaves the screen"));
}

}  // namespace cc::ui::test

/*
 * Lists the active elements of the fixture's canvas as text and taps one of them by name from a
 * script. The first test compares the whole dump, then switches the canvas off and expects an
 * empty one. The second hands uiElementCentre to the script player as its name lookup and counts
 * the clicks that reach each button's listener.
 */
#include <string>

#include "UiFixture.h"
#include "platform/engine/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiElements.h"

using namespace cc;
using namespace cc::ui;
using namespace cc::ui::test;

// Boxes are screen pixels from the top-left corner, as a screenshot reads them.
TEST_F(UiTest, ActiveElementsAreListedWithTheirScreenBoxes) {
    // The centre lies at 640, 360 - 100 = 260 from the top left; taking off half of 200 x 80 gives
    // the expected 540 220.
    image("Play", {0, 100}, {200, 80});           // centre 100 units above the screen centre
    SceneObject* corner = createElement("Corner", canvasObj, {0, 0}, {50, 40});
    rectTransformOf(*corner)->anchorMin = rectTransformOf(*corner)->anchorMax = {0, 1};  // top-left
    rectTransformOf(*corner)->pivot = {0, 1};
    image("Hidden", {0, 0}, {10, 10})->sceneObject().setActive(false);
    const std::string dump = formatUiDump(activeUiElements());
    EXPECT_EQ(dump,
              "ui Play 540 220 200 80\n"
              "ui Corner 0 0 50 40\n");
    canvas->setEnabled(false);
    EXPECT_EQ(formatUiDump(activeUiElements()), "") << "a switched-off canvas shows nothing";
}

TEST_F(UiTest, AScriptedTapByNameClicksTheFrontMostActiveElement) {
    int back = 0, front = 0;
    image("Next", {-300, 0}, {100, 60})->sceneObject().addComponent<Button>()->onClick.addListener([&] { ++back; });
    // The two do not overlap, so the name lookup decides which one is clicked: the later sibling
    // counts as in front.
    image("Next", {300, 0}, {100, 60})->sceneObject().addComponent<Button>()->onClick.addListener([&] { ++front; });
    std::string why;
    auto script = InputScript::parse("2 tap Next\n", why);
    ASSERT_TRUE(script) << why;
    InputScriptPlayer player(h.engine(), *script, [](const std::string& n) { return uiElementCentre(n); });
    h.step(4);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    EXPECT_TRUE(player.error().empty());
}

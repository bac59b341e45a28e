/*
 * Checks two small helpers around the quit flow: the home button, whose rectangle follows the
 * screen width, and the app list, which reacts to the back key and opens store pages. Both tests
 * run in the dialog world, whose scene number, click counter and recorded links show the result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DialogWorld.h"
#include "framework/promo/IconBackToMenu.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace cc;

namespace {

class QuitCompanions : public test::DialogWorld {};

TEST_F(QuitCompanions, TheHomeButtonScalesWithTheScreenWidthAndLoadsItsScene) {
    struct Case {
        int width;
        Rect expected;
    };
    // From width 1920 to 960 the y position and size halve (210 to 105, 122 to 61), but x goes to
    // 895, not 900.
    const Case cases[] = {{1920, {1800, 210, 122, 122}}, {960, {895, 105, 61, 61}}};
    auto* home = SceneObject::create("Home")->addComponent<IconBackToMenu>();
    // The world starts in scene 1, so ending in scene 0 proves that the button loaded it.
    home->HomeLevelNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::state().width = c.width;
        Screen::state().height = c.width * 9 / 16;
        const Rect r = home->buttonRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
    pump(2);
    tap("home");
    pump(2);
    EXPECT_EQ(activeScene(), 0);
}

TEST_F(QuitCompanions, TheAppListLeavesOnTheBackKeyAndOpensAnEntrysStorePage) {
    int* behind = menuButtonBehind();
    SceneObject* exit = SceneObject::find("MenuButton");
    ASSERT_NE(exit, nullptr);
    exit->addComponent<appListExit>();
    pump(1);
    pressBack();
    EXPECT_EQ(*behind, 1) << "the back key pressed the list's exit button";

    auto* entry = exit->addComponent<appListLoadGame>();
    auto picture = std::make_shared<Texture2D>(4, 4);
    // The empty entry clicked below falls back to the sprite's name, so this name must differ from
    // the explicit one.
    picture->setName("com.velmora.jellyjump");
    exit->getComponent<ui::Image>()->sprite = picture;
    entry->onClick("com.velmora.moonbakery");
    entry->onClick("");
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.velmora.moonbakery",
                                                "market://details?id=com.velmora.jellyjump"}));
}

}  // namespace

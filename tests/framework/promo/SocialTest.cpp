/*
 * Opens the social networks dialog next to a quit menu and checks how the two share the back key,
 * game time and the premium switch. The fixture places both prefabs in a DialogWorld, whose
 * helpers tap elements, run frames and collect opened links and analytics. Opening the dialog sets
 * the time scale to 0 and closing it must restore 1, so the tests check both the dialog's own flag
 * and the clock.
 */
#include <gtest/gtest.h>

#include "DialogWorld.h"
#include "content/QuitMenuPrefab.h"
#include "content/SocialNetworksPrefab.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/ServerContract.h"
#include "framework/promo/quitMenu.h"
#include "framework/promo/socialNetworks.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiElements.h"

using namespace cc;

namespace {

class SocialTest : public test::DialogWorld {
protected:
    void SetUp() override {
        content::addQuitMenu(0);
        content::addSocialNetworks();
        pump(2);
    }
    socialNetworks* dialog() { return socialNetworks::find(); }
    quitMenu* quit() { return quitMenu::find(); }
    // A failed assertion leaves just this helper, so the calling test goes on to its own checks.
    void openDialog() {
        tap("social");
        pump(2);
        ASSERT_TRUE(dialog()->socialActive);
    }
};

TEST_F(SocialTest, TheIconOpensTheDialogAndTheBackKeyClosesItWithoutOpeningTheQuitMenu) {
    openDialog();
    EXPECT_EQ(Time::timeScale(), 0.0f) << "game time stands still behind the dialog";
    EXPECT_TRUE(ui::uiElementCentre("facebook").has_value());
    // The press goes to the dialog in front; its release closes it a moment later.
    h.pressKey(KeyCode::Escape);
    pump(1);
    h.releaseKey(KeyCode::Escape);
    pump(5);
    EXPECT_FALSE(dialog()->socialActive);
    EXPECT_FALSE(quit()->quitActive) << "the closing press must not open the quit menu behind";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The next press is the quit menu's again.
    pressBack();
    EXPECT_TRUE(quit()->quitActive);
}

TEST_F(SocialTest, EachButtonClosesTheDialogAndOpensItsPage) {
    struct Case {
        const char* button;
        std::vector<std::string> events;  // analytics "socialnetwork"
        bool opensAPage;
    };
    const Case cases[] = {{"facebook", {"facebook"}, true},
                          {"twitter", {"twitter"}, true},
                          {"youtube", {}, true},  // no event for the video channel
                          {"more", {"more"}, true},
                          {"cancel", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        test::useLocalServer();
        opened.clear();
        // The rows share one fixture, so links and events of the row before are cleared first;
        // otherwise the exact comparisons below would see them too.
        if (AnalyticsRecorder* r = Analytics::recorder()) *r = AnalyticsRecorder();
        openDialog();
        tap(c.button);
        pump(3);
        EXPECT_FALSE(dialog()->socialActive);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        if (std::string(c.button) == "more") {
            // This page's address comes from the server, so its link needs an unknown number of
            // frames, while the other links are there after the three above.
            ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
            const auto received = test::localServer().requestsTo(contract::kMoreAppsPath);
            ASSERT_EQ(received.size(), 1u);
            EXPECT_EQ(received[0].query, "socialnetworks");
            EXPECT_EQ(received[0].field("appquitmenu"), "appquitmenu");
        }
        EXPECT_EQ(opened.size(), c.opensAPage ? 1u : 0u);
        EXPECT_EQ(analytics("socialnetwork"), c.events);
    }
}

TEST_F(SocialTest, TheIconKeepsItsSizeOnASmallScreenAndShrinksOnALargeOneEveryPass) {
    struct Case {
        float widthPx, heightPx, dpi;
        float divisor;
    };
    // 180 mm and 260 mm diagonals.
    const Case cases[] = {{1440, 1080, 254.0f}, {2080, 1560, 254.0f}};  // 10 pixels a millimetre
    // At 254 dpi the first screen is 1800 pixels or 180 mm across and keeps the full size; the
    // second is 2600 pixels or 260 mm and divides it by 1.7.
    const float divisors[] = {1.0f, 1.7f};
    socialNetworksIcon* icon = SceneObject::find(kSocialNetworksObjectName)->getComponent<socialNetworksIcon>();
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(divisors[i]);
        Screen::state().width = static_cast<int>(c.widthPx);
        Screen::state().height = static_cast<int>(c.heightPx);
        Screen::state().dpi = c.dpi;
        // Several frames, so that a size divided again on each pass would show up: twice would
        // already be 2.89 instead of 1.7.
        pump(3);
        EXPECT_FLOAT_EQ(icon->side, icon->iconSize / divisors[i]) << "never divided twice";
        const std::optional<Vector2> centre = ui::uiElementCentre("social");
        ASSERT_TRUE(centre);
    }
}

TEST_F(SocialTest, InThePremiumEditionTheIconIsNotThereAndTheDialogCannotOpen) {
    global->premiumApp = true;
    pump(2);
    EXPECT_FALSE(ui::uiElementCentre("social").has_value());
    // With no element left to look up, the tap goes to fixed coordinates near the left edge.
    h.tap({30, 360});
    pump(3);
    EXPECT_FALSE(dialog()->socialActive);
}

}  // namespace

/*
 * Plays the garage menu through its buttons and checks the captions, the visible objects and the
 * stored preferences that result. Most tests write preferences first, open the main menu scene,
 * which reads them, and then click; prices and the logger belong to objects of the open scene and
 * are changed after opening. The 40 entries are four models in ten paints, so an entry's index is
 * model times ten plus paint, and "unlocked" stores true for entries that are still locked.
 * Further tests check the car catalogue, the colours and touch behaviour of the settings panel,
 * and the palms in the scene.
 */
#include "MenuFixture.h"

#include <cmath>
#include <map>

#include "content/CarCatalogue.h"
#include "content/SocialNetworksPrefab.h"
#include "framework/core/FrameworkNames.h"
#include "game/cars/CarMeshHandler.h"
#include "game/menu/DaveDevudiMain.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace cc::test {

namespace {
// Looked up anew on each call, because opening a scene again replaces the object and a kept
// pointer would go stale.
game::DaveDevudiMain* menu() { return SceneObject::findObjectOfType<game::DaveDevudiMain>(); }
game::CarMeshHandler* cars() { return SceneObject::findObjectOfType<game::CarMeshHandler>(); }
// Makes catalogue entry 8 cost 300 coins, as a scene may price it.
constexpr int kDearEntry = 8;
// Changes the handler of the open scene, so it has to be called after open() and before stepping
// to the entry.
void priceDearEntry() { cars()->price[kDearEntry] = 300; }
}  // namespace

class PhoneMenu : public MenuTest {
public:
    // The device kind goes to the base fixture, so it is in force before a test opens the menu and
    // the first start picks its input.
    PhoneMenu() : MenuTest("phone") {}
};

TEST_F(PhoneMenu, FirstStartStoresTouchInputAndAnEmptyBank) {
    open(content::kMainMenuSceneName);
    EXPECT_EQ(Prefs::getString("input"), "touch");
    EXPECT_EQ(Prefs::getInt("steer"), 1);
    // The key itself must exist: this tells a stored zero from a bank that was never written.
    ASSERT_TRUE(Prefs::hasKey("totalcoins"));
    EXPECT_EQ(Prefs::getInt("totalcoins"), 0);
    EXPECT_EQ(Prefs::getString("vmgp_originalLevel"), "RaziVoduMainScene");
    EXPECT_EQ(text("CoinText"), "0 Coins");
    EXPECT_EQ(text("PriceText"), "Owned");
    EXPECT_EQ(text("CarTitle"), "Coconut Buggy Blue");
    EXPECT_FALSE(shown("LockHolder"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_EQ(obj("TouchButton")->getComponent<ui::Image>()->color, menu()->selectetcolor);
    EXPECT_EQ(obj("KeyboardButton")->getComponent<ui::Image>()->color, menu()->unselectet);
}

TEST_F(MenuTest, FirstStartOnADesktopStoresKeyboardInput) {
    open(content::kMainMenuSceneName);
    EXPECT_EQ(Prefs::getString("input"), "keyboard");
    // The steer value goes with the input choice: 1 for touch, 0 for keyboard.
    EXPECT_EQ(Prefs::getInt("steer"), 0);
    EXPECT_EQ(obj("TouchButton")->getComponent<ui::Image>()->color, menu()->unselectet);
    EXPECT_EQ(obj("KeyboardButton")->getComponent<ui::Image>()->color, menu()->selectetcolor);
}

TEST_F(MenuTest, EntryTooDearShowsItsPriceAndLockOnly) {
    const int entry = kDearEntry;
    Prefs::setInt("totalcoins", 250);
    open(content::kMainMenuSceneName);
    priceDearEntry();
    // The garage opens on entry 0, so eight steps land on entry 8. Its 300 coins are more than the
    // 250 in the bank, which shows the lock without the buy button.
    for (int i = 0; i < entry; ++i) click("NextCar");
    EXPECT_EQ(cars()->currentpaint, entry);
    EXPECT_EQ(text("PriceText"), "300 Coins");
    EXPECT_TRUE(shown("LockHolder"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("PlayButton"));
    click("BuyButton");  // hidden: nothing happens
    EXPECT_EQ(Prefs::getInt("totalcoins"), 250);
    EXPECT_TRUE(cars()->isLocked(entry));
}

TEST_F(MenuTest, BuyingAnEntrySpendsItsPriceAndStoresTheLocks) {
    const int entry = kDearEntry;
    Prefs::setInt("totalcoins", 450);
    open(content::kMainMenuSceneName);
    priceDearEntry();
    for (int i = 0; i < entry; ++i) click("NextCar");
    ASSERT_TRUE(shown("BuyButton"));
    click("BuyButton");
    // 450 coins less the price of 300 leave 150, both in the store and in the caption.
    EXPECT_EQ(Prefs::getInt("totalcoins"), 150);
    EXPECT_EQ(text("CoinText"), "150 Coins");
    EXPECT_EQ(text("PriceText"), "Owned");
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("LockHolder"));
    const std::vector<bool> stored = Prefs::getBoolArray("unlocked");
    // All 40 locks are stored, not just the one that changed. The size is asserted first because
    // the lines below index into the array.
    ASSERT_EQ(stored.size(), 40u);
    EXPECT_FALSE(stored[0]);
    EXPECT_FALSE(stored[entry]);
    EXPECT_TRUE(stored[entry + 1]);

    // The purchase and the choice survive a trip to the level selection and back.
    click("PlayButton");
    settle();
    EXPECT_EQ(activeScene(), content::kLevelSelectionSceneName);
    // Pressing Play stores the entry on show, and the reopened menu starts from that value.
    EXPECT_EQ(Prefs::getInt("currentpaint"), entry);
    open(content::kMainMenuSceneName);
    EXPECT_EQ(cars()->currentpaint, entry);
    EXPECT_EQ(text("PriceText"), "Owned");
    EXPECT_TRUE(shown("PlayButton"));
}

// Two steps from entry 0 show entry 2, which is not owned. Quitting must not bring the player back
// to a car that cannot be driven.
TEST_F(MenuTest, QuittingOnALockedCarOpensTheGarageOnTheLastOwnedCar) {
    Prefs::setInt("totalcoins", 100);
    open(content::kMainMenuSceneName);
    click("NextCar");
    click("NextCar");
    menu()->onAppQuit();  // the app quits with a locked car shown ...
    open(content::kMainMenuSceneName);  // ... and starts again on the owned one, ready to play
    EXPECT_EQ(cars()->currentpaint, 0);
    EXPECT_EQ(text("CarTitle"), "Coconut Buggy Blue");
    EXPECT_FALSE(shown("LockHolder"));
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_EQ(text("PriceText"), "Owned");
}

TEST_F(MenuTest, AStoredLockedChoiceOpensOnTheNearestOwnedCarBeforeIt) {
    // The lambda is called on the spot and gives an array with all entries locked but 0 and 3.
    // From the stored entry 6 the search goes down past 5 and 4, both locked, and stops at 3.
    Prefs::setBoolArray("unlocked", [] {
        std::vector<bool> locks(40, true);
        locks[0] = locks[3] = false;
        return locks;
    }());
    Prefs::setInt("carcaro", 0);
    Prefs::setInt("currentpaint", 6);
    Prefs::setInt("catcar", 7);
    open(content::kMainMenuSceneName);
    EXPECT_EQ(cars()->currentpaint, 3);
    // Texture names count from one, so entry 3 has number 4.
    EXPECT_EQ(cars()->carpaint, "cartextures/buggy_t_4");  // the paint shown is entry 3's
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("BuyButton"));
}

TEST_F(MenuTest, SteppingShowsTheNextModelsBarsAndTitle) {
    open(content::kMainMenuSceneName);
    click("PreviousCar");  // wraps to the last entry: the dearest truck
    EXPECT_EQ(cars()->currentpaint, 39);
    EXPECT_EQ(text("CarTitle"), "Lava Truck Sun");
    EXPECT_TRUE(obj("truck")->activeSelf());
    EXPECT_FALSE(obj("buggy")->activeSelf());
    // The bar holds a fraction of 3000, so a weight of 2400 shows as 0.8.
    EXPECT_FLOAT_EQ(obj("WeightBar")->getComponent<ui::Slider>()->value(), 2400.0f / 3000.0f);
    // Entry 39 is model 3, paint 9, because 3 * 10 + 9 = 39.
    EXPECT_EQ(text("PriceText"), std::to_string(content::carModels()[3].prices[9]) + " Coins");
    // Stepping forward from the last entry wraps to entry 0, the reverse of the step above.
    click("NextCar");
    EXPECT_EQ(cars()->currentpaint, 0);
    EXPECT_EQ(text("CarTitle"), "Coconut Buggy Blue");
    EXPECT_TRUE(shown("PlayButton"));
}

TEST_F(MenuTest, UndergroundEditionShowsEveryCarOwned) {
    // The identifier is set before the scene opens, so the garage already sees the edition when it
    // sets up its cars.
    App::info().identifier = "com.velmora.underground.coconutcup";
    Prefs::setInt("totalcoins", 5000);
    open(content::kMainMenuSceneName);
    for (int i = 0; i < 12; ++i) {
        click("NextCar");
        EXPECT_EQ(text("PriceText"), "Owned");
        EXPECT_TRUE(shown("PlayButton"));
        EXPECT_FALSE(shown("LockHolder"));
    }
    // Ownership in this edition comes from the identifier and is not written to the store, so the
    // locks of a normal garage are not touched.
    EXPECT_FALSE(Prefs::hasKey("unlocked"));
}

TEST(CarCatalogue, FourCarsInTenPaintsThatDriveDifferently) {
    const auto& models = content::carModels();
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(models[0].prices[0], 0) << "the first car is free";
    // Declared outside the loops so that it carries over from one model to the next: a model's
    // first price must be above the last price of the model before it.
    int last = 0;
    for (size_t m = 0; m < models.size(); ++m) {
        ASSERT_EQ(models[m].prices.size(), static_cast<size_t>(content::kPaintsPerCar));
        for (size_t p = 0; p < models[m].prices.size(); ++p) {
            // The free first entry is skipped, since its price of 0 is not greater than the
            // starting value 0.
            if (m == 0 && p == 0) continue;
            EXPECT_GT(models[m].prices[p], last) << "prices climb through the list";
            last = models[m].prices[p];
        }
        // Comparing with the earlier models alone covers each pair once, six pairs for four
        // models.
        for (size_t o = 0; o < m; ++o) {
            EXPECT_NE(models[m].mass, models[o].mass);
            EXPECT_NE(models[m].maxSpeed, models[o].maxSpeed);
            EXPECT_NE(models[m].enginePower, models[o].enginePower);
        }
        // The garage's bars are fractions: every value fits its bar.
        EXPECT_LE(models[m].mass / 3000.0f, 1.0f);
        // The speed bar is checked with 9 added to the top speed, so a model may reach at most 291
        // before its bar would overflow.
        EXPECT_LE((models[m].maxSpeed + 9) / 300.0f, 1.0f);
        EXPECT_LE(models[m].enginePower / 9000.0f, 1.0f);
    }
    EXPECT_LE(models[1].prices[0], 60) << "a few levels buy the second model";
}

// The steering choice as a child sees it: each caption reads well on its button, on or off,
// and the chosen one looks plainly different from the other.
TEST_F(MenuTest, TheSteeringChoiceReadsOnBothButtonsAndShowsWhichIsOn) {
    // Turns an sRGB channel from 0 to 1 into linear light, with the straight segment near black
    // and the power curve above it. Luminance has to be summed from linear values.
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto luminance = [&](const Color& c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); };
    // Blends a translucent colour over an opaque one and returns an opaque result, so that the
    // result can serve as the background of the next blend.
    auto over = [](const Color& fg, const Color& bg) {
        return Color(fg.r * fg.a + bg.r * (1 - fg.a), fg.g * fg.a + bg.g * (1 - fg.a), fg.b * fg.a + bg.b * (1 - fg.a), 1);
    };
    // The contrast ratio known from WCAG: 1 for equal colours and 1.05 / 0.05 = 21 for white on
    // black. Taking the larger luminance on top makes the order of the arguments irrelevant.
    auto contrast = [&](const Color& a, const Color& b) {
        const float la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    open(content::kMainMenuSceneName);
    click("SettingsButton");
    // The panel over the dimmed garage, taken as dark.
    const Color panel = over(obj("SettingsPanel")->getComponent<ui::Image>()->color, Color::black());
    for (const char* chosen : {"TouchButton", "KeyboardButton"}) {
        SCOPED_TRACE(chosen);
        click(chosen);
        std::map<std::string, Color> face;
        // Both buttons are measured after each choice, so every caption is tested in its chosen
        // and its unchosen colour.
        for (const char* button : {"TouchButton", "KeyboardButton"}) {
            SceneObject* b = obj(button);
            // The button face may let the panel show through, so its visible colour is the blend
            // over the panel.
            face[button] = over(b->getComponent<ui::Image>()->color, panel);
            const Color caption = b->getComponentInChildren<ui::Text>()->color;
            EXPECT_GT(contrast(caption, face[button]), 3.0f) << button << "'s caption on its button";
        }
        const Color a = face["TouchButton"], b = face["KeyboardButton"];
        // This is the straight distance between the two faces in RGB, where black and white are
        // about 1.73 apart.
        EXPECT_GT(std::hypot(a.r - b.r, a.g - b.g, a.b - b.b), 0.3f) << "on and off look alike";
    }
}

// While the settings panel is open nothing behind it can be pressed: the shop spot lies under
// its veil, and the icons drawn over the canvas (the app spot, the social-network icon) are
// away until it closes.
TEST_F(MenuTest, TheSettingsPanelKeepsThePromotionsAndTheSocialIconAwayWhileOpen) {
    open(content::kMainMenuSceneName);
    content::addSocialNetworks();
    h.step();
    const char* drawnOver[] = {kAppSpotObjectName, kSocialNetworksObjectName};
    for (const char* name : drawnOver) EXPECT_TRUE(shown(name)) << name;
    SceneObject* shop = obj(kShopSpotObjectName);
    ASSERT_NE(shop, nullptr);
    obj("ShopSpotButton")->setActive(true);  // as once its picture has come
    h.step();
    // Whether a touch on the shop spot's middle would reach it (or a part of it).
    auto reaches = [&] {
        const auto hits = ui::UiSystem::get().raycastAll(ui::rectTransformOf(*shop)->screenPosition());
        // The front hit alone counts, since whatever lies on top takes the touch. The walk up the
        // parents accepts a hit on a child of the shop spot, and no hit at all gives a null start
        // and so false.
        for (Transform* t = hits.empty() ? nullptr : &hits.front().graphic->transform(); t; t = t->parent())
            if (&t->sceneObject() == shop) return true;
        return false;
    };
    // Proves that the spot can be touched before the panel opens; without this the later false
    // could have another cause.
    EXPECT_TRUE(reaches());
    click("SettingsButton");
    for (const char* name : drawnOver) EXPECT_FALSE(shown(name)) << name << " while the settings are open";
    EXPECT_FALSE(reaches()) << "the shop spot takes a touch through the settings' veil";
    click("CloseSettings");
    for (const char* name : drawnOver) EXPECT_TRUE(shown(name)) << name << " after the settings closed";
    EXPECT_TRUE(reaches());
}

TEST_F(MenuTest, SettingsPanelChoosesTheInput) {
    open(content::kMainMenuSceneName);
    EXPECT_FALSE(shown("SettingsHolder"));
    click("SettingsButton");
    EXPECT_TRUE(shown("SettingsHolder"));
    EXPECT_FALSE(shown("SettingsButton"));
    // The choice is stored and coloured at the click, without waiting for the panel to close.
    click("TouchButton");
    EXPECT_EQ(Prefs::getString("input"), "touch");
    EXPECT_EQ(obj("TouchButton")->getComponent<ui::Image>()->color, menu()->selectetcolor);
    EXPECT_EQ(obj("KeyboardButton")->getComponent<ui::Image>()->color, menu()->unselectet);
    click("KeyboardButton");
    EXPECT_EQ(Prefs::getString("input"), "keyboard");
    EXPECT_EQ(obj("KeyboardButton")->getComponent<ui::Image>()->color, menu()->selectetcolor);
    click("CloseSettings");
    EXPECT_FALSE(shown("SettingsHolder"));
    EXPECT_TRUE(shown("SettingsButton"));
}

TEST_F(MenuTest, StoredNonTouchInputSwitchesSteeringOff) {
    // The two stored values contradict each other; the input wins and the steer value is corrected
    // to match it.
    Prefs::setString("input", "keyboard");
    Prefs::setInt("steer", 1);
    open(content::kMainMenuSceneName);
    EXPECT_EQ(Prefs::getInt("steer"), 0);
    EXPECT_EQ(Prefs::getString("input"), "keyboard");
}

TEST_F(MenuTest, BuyIsLoggedThroughTheLevelLogs) {
    Prefs::setInt("totalcoins", 1000);
    open(content::kMainMenuSceneName);
    std::vector<std::string> logged;
    // The logger is replaced on the menu of the open scene and captures the local list by
    // reference, so the list must live as long as clicks can log. Joining the three arguments with
    // bars lets one comparison check their content and order.
    menu()->levellogger = [&](const std::string& a, const std::string& b, const std::string& c) {
        logged.push_back(a + "|" + b + "|" + c);
    };
    click("NextCar");
    click("BuyButton");
    // One purchase gives exactly one entry, and the assertion guards the index below.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "buy|Coconut Buggy Yellow2|b");
}

}  // namespace cc::test

namespace cc::test {

TEST_F(MenuTest, GarageIslandHasPalmsWithTrunksAndFronds) {
    open(content::kMainMenuSceneName);
    int palms = 0;
    for (MeshRenderer* r : SceneObject::findObjectsOfType<MeshRenderer>()) {
        if (r->sceneObject().name() != "Palm") continue;
        ++palms;
        auto* filter = r->getComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh());
        EXPECT_EQ(filter->mesh()->subMeshCount(), 2);  // trunk and fronds
        // Each submesh needs its own material, in the same order: index 0 for the trunk, index 1
        // for the fronds.
        ASSERT_EQ(r->sharedMaterials().size(), 2u);
        EXPECT_EQ(r->sharedMaterials()[1]->effectiveShader().program(), ShaderProgram::VertexColor);  // green fronds
    }
    // Without this count the test would pass with no palm in the scene, since the loop checks
    // nothing then.
    EXPECT_EQ(palms, 3);
}

}  // namespace cc::test

// From races to the garage: coins banked by real races buy a car.
#if defined(CC_HAS_CONTENT_RACELEVELBUILDER) && defined(CC_HAS_CONTENT_AUTOPILOT)
#include "MenuFixture.h"
#include "content/Autopilot.h"
#include "content/BuildSettings.h"
#include "game/cars/CarMeshHandler.h"
#include "platform/engine/Prefs.h"

namespace cc::test {

class CoinsBuyACar : public MenuTest {
public:
    // The base fixture is constructed first, so the build settings and the autopilot are installed
    // on top of a ready harness.
    CoinsBuyACar() {
        content::installBuildSettings();
        content::installAutopilot(true, true, 1);
    }
};

TEST_F(CoinsBuyACar, RaceCoinsBuyTheNextCarInTheGarage) {
    open(content::kMainMenuSceneName);
    ASSERT_EQ(text("CoinText"), "0 Coins");
    int bank = 0;
    auto* cars = SceneObject::findObjectOfType<game::CarMeshHandler>();
    // The price is copied now because the handler belongs to the menu scene, which the first race
    // leaves.
    const int price = cars->priceOf(1);
    // Races are repeated until the bank covers the price, with six as the limit so that poor
    // earnings cannot loop forever.
    for (int race = 0; race < 6 && bank < price; ++race) {
        click("PlayButton");
        settle();
        ASSERT_EQ(activeScene(), content::kLevelSelectionSceneName);
        click("Level1");
        settle();
        ASSERT_EQ(activeScene(), "Level1");
        EXPECT_EQ(Prefs::getInt("loadedlevel"), 1);
        // The autopilot drives the race; the limit is 7200 frames, two minutes at 60 frames a
        // second.
        ASSERT_TRUE(h.stepUntil([] { return SceneObject::find("EndMenuButton") != nullptr; }, 60 * 120));
        h.step(30);
        click("EndMenuButton");
        settle();
        ASSERT_EQ(activeScene(), content::kMainMenuSceneName);
        bank = Prefs::getInt("totalcoins");
        EXPECT_EQ(text("CoinText"), std::to_string(bank) + " Coins");
    }
    ASSERT_GE(bank, price) << "the races did not earn the price of the second car";
    click("NextCar");
    ASSERT_TRUE(shown("BuyButton"));
    click("BuyButton");
    EXPECT_EQ(Prefs::getInt("totalcoins"), bank - price);
    EXPECT_EQ(text("PriceText"), "Owned");
    EXPECT_TRUE(shown("PlayButton"));
    // The stored array holds true for a locked car, so a bought one reads false.
    EXPECT_FALSE(Prefs::getBoolArray("unlocked").at(1));
}

}  // namespace cc::test
#endif

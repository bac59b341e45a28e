/*
 * Plays through the store against a full run scene: rows are built for item templates, pressed,
 * and checked by the credit total, the saved preferences, the row's texts and the last sound
 * effect. Helpers supply the rows and the item templates, and each test steps the harness after
 * building its rows, before it relies on them. Two tests go on into real runs, because a credit
 * multiplier is used up and a skin is put on the craft only there.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Text.h"
#include "spaceracer/RunKeys.h"
#include "spaceracer/ShopItem.h"
#include "spaceracer/ShopMenuItem.h"
#include "spaceracer/SoundManager.h"
#include "tests/spaceracer/RunFixture.h"

using namespace cc;
using namespace cc::spaceracer;
using cc::test::RunScene;

namespace {
// A store row for an item template, under the store screen, as the scenes build them.
template <class Row = ShopMenuItem>
Row* row(SceneObject* itemTemplate) {
    // The lookup includes inactive objects, so the store screen is found even while it is hidden.
    SceneObject* store = SceneObject::findIncludingInactive("StoreMenu");
    SceneObject* r = SceneObject::create("Row", store);
    // The row stays inactive until its named children and its template are in place, so that it
    // first becomes active as a complete row.
    r->setActive(false);
    for (const char* n : {"StatusText", "CostText", "CostNumber"}) SceneObject::create(n, r)->addComponent<ui::Text>();
    SceneObject::create("DisabledOverlay", r);
    Row* item = r->addComponent<Row>();
    item->itemTemplate = itemTemplate;
    r->setActive(true);
    return item;
}

// Gives an empty string when there is no manager, no effects source or no clip yet, so a
// comparison fails cleanly instead of dereferencing null.
std::string lastSfx() {
    SoundManager* m = SoundManager::soundMan();
    return m && m->sfxAudio && m->sfxAudio->clip ? m->sfxAudio->clip->name() : "";
}

SceneObject* multiplierTemplate(const char* id = "Double", int cost = 1000) {
    SceneObject* t = SceneObject::createTemplate(id);
    auto* m = t->addComponent<CreditMultiplier>();
    m->itemID = id;
    m->cost = cost;
    m->isConsumable = true;
    // Together with isConsumable this lets a player hold two at once, each used up by one run.
    m->maxInventoryCount = 2;
    return t;
}
}  // namespace

TEST(Store, BuyingTakesTheCostFromTheTotalAndStoresTheCountUnderTheModesKey) {
    Harness h;
    test::buildRunScene();
    ShopMenuItem* r = row(multiplierTemplate());
    ShopMenuItem* dear = row(multiplierTemplate("Pricey", 900));
    h.step(2);
    GameSpaceRacerManager::setTotalCredits(1500);
    // The total was set directly, not through a purchase, so the row is refreshed by hand before
    // its text is read.
    r->UpdateStatus();
    EXPECT_EQ(r->statusText->text, "PURCHASE");
    EXPECT_FALSE(r->disabledOverlay->activeSelf());

    r->OnPressed();
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 500);
    EXPECT_EQ(Prefs::getInt("sr_Double"), 1);
    EXPECT_FALSE(Prefs::hasKey("Double"));  // nothing outside the mode's own keys
    EXPECT_EQ(lastSfx(), "ButtonPress");
    // The press refreshes the row itself. Owning one takes precedence in the text, although the
    // 500 credits left would not pay for another.
    EXPECT_EQ(r->statusText->text, "OWNED");

    r->OnPressed();  // 500 left: not enough for a second one
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 500);
    EXPECT_EQ(Prefs::getInt("sr_Double"), 1);
    EXPECT_EQ(lastSfx(), "ButtonInvalid");

    GameSpaceRacerManager::setTotalCredits(800);
    dear->UpdateStatus();
    EXPECT_EQ(dear->statusText->text, "NOT ENOUGH CREDITS");
    EXPECT_TRUE(dear->disabledOverlay->activeSelf());
    EXPECT_EQ(dear->costNumText->color, ShopMenuItem::redText);
}

TEST(Store, ADoubleCreditsBoughtTwiceDoublesTwoRuns) {
    Harness h;
    RunScene s = test::buildRunScene();
    row(multiplierTemplate());
    GameSpaceRacerManager::setTotalCredits(2000);
    h.step(2);
    // The test keeps no handle to the item, so it is looked up by type; the 2000 credits pay for
    // exactly two at 1000 each.
    for (ShopItem* item : SceneObject::findObjectsOfType<ShopItem>(true)) {
        EXPECT_TRUE(item->TryPurchase());
        EXPECT_TRUE(item->TryPurchase());
        EXPECT_FALSE(item->TryPurchase());  // at most two
    }
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 0);
    int runCredits[3];
    for (int run = 0; run < 3; ++run) {
        test::startRun(h, s);
        // The same award of 100 counts as 200 in the first two runs, each of which uses up one
        // multiplier, and as 100 in the third, when the stored count is 0.
        GameSpaceRacerManager::AwardCredits(100, 0);
        runCredits[run] = GameSpaceRacerManager::CreditsThisRace();
        ASSERT_TRUE(test::stepToRestartScreen(h, s));
        s.manager->OnReStartGamePressed();  // declines the continue: a new run
        h.step(2);
    }
    EXPECT_EQ(runCredits[0], 200);
    EXPECT_EQ(runCredits[1], 200);
    EXPECT_EQ(runCredits[2], 100);
    EXPECT_EQ(Prefs::getInt("sr_Double"), 0);
}

TEST(Store, PressingAnOwnedSkinMakesItActiveAndTheNextRunFliesIt) {
    Harness h;
    RunScene s = test::buildRunScene();
    // Each skin's model template is named after its id, which lets the end of the test tell from
    // the model's name which skin was flown.
    auto skin = [](const char* id, int cost) {
        SceneObject* t = SceneObject::createTemplate(id);
        auto* k = t->addComponent<ShipSkin>();
        k->itemID = id;
        k->cost = cost;
        k->modelTemplate = SceneObject::createTemplate(std::string(id) + "Model");
        return t;
    };
    SceneObject* redSkin = skin("Red", 0);
    // Set before the row is built from this template, since starting the run is expected to record
    // the skin as owned without a purchase.
    redSkin->getComponent<ShipSkin>()->ownByDefault = true;
    ShipSkinMenuItem* red = row<ShipSkinMenuItem>(redSkin);
    ShipSkinMenuItem* blue = row<ShipSkinMenuItem>(skin("Blue", 700));
    h.step(2);
    GameSpaceRacerManager::setTotalCredits(1000);
    test::startRun(h, s);  // owns red by default; none active yet
    EXPECT_EQ(Prefs::getInt("sr_Red"), 1);

    blue->OnPressed();  // bought: the new skin becomes the active one
    // 1000 less Blue's price of 700 leaves 300, and the later press on Red must leave that figure
    // alone.
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 300);
    EXPECT_EQ(Prefs::getString(runKey(kActiveSkinName)), "Blue");
    EXPECT_EQ(blue->statusText->text, "ACTIVE");
    red->OnPressed();  // owned: pressing it only switches
    EXPECT_EQ(GameSpaceRacerManager::TotalCredits(), 300);
    EXPECT_EQ(Prefs::getString("sr_ActiveSkin"), "Red");
    blue->UpdateStatus();
    EXPECT_EQ(blue->statusText->text, "OWNED");

    // The skin was switched during a run, so that run is finished and another started before the
    // craft's model is checked.
    ASSERT_TRUE(test::stepToRestartScreen(h, s));
    s.manager->OnReStartGamePressed();
    test::startRun(h, s);
    ASSERT_TRUE(s.craft->shipModel);
    // The suffix shows that the craft carries an instance of the template, not the template
    // itself.
    EXPECT_EQ(s.craft->shipModel->name(), "RedModel(Clone)");
    EXPECT_EQ(s.craft->shipModel->transform().parent(), &s.craft->transform());
}

TEST(Store, TwoItemsWithOneIdAreReported) {
    Harness h;
    // Capturing starts before the rows exist, so a report made while they are being set up is
    // caught too.
    LogCapture log;
    test::buildRunScene();
    row(multiplierTemplate());
    row(multiplierTemplate());
    h.step(2);
    EXPECT_TRUE(log.contains("Two Shop Items Have the ID Double. Please make sure all items have a unique ID string"));
}

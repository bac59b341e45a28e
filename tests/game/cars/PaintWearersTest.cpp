/*
 * Checks the components that dress other objects from stored preferences: car paint by its path,
 * the driver's suit and helmet by an outfit number, and a steering mark that is set and cleared.
 * Each one does its work in its start, so a test stores the value, creates the wearer and then
 * steps the engine once. The fixture supplies the paint files, and no car is built here.
 */
#include <unistd.h>

#include "CarFixture.h"
#include "game/cars/BabyCarResetPrefs.h"
#include "game/cars/DriverOutfit.h"
#include "game/cars/SetSteering.h"
#include "game/cars/LoadCarPaint.h"
#include "game/cars/LoadCarTexture.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"

namespace cc::test {

using PaintWearers = CarFixture;

// The renderer and its material are in place before W is added, so W finds both when it starts at
// the next step. A material of its own keeps one wearer's texture off the others.
template <class W>
MeshRenderer* wearer() {
    SceneObject* o = SceneObject::create("wearer");
    auto* r = o->addComponent<MeshRenderer>();
    r->setSharedMaterial(std::make_shared<Material>());
    o->addComponent<W>();
    return r;
}

TEST_F(PaintWearers, StoredPaintIsWornUnderTheirOwnProperty) {
    Prefs::setString("carpaint", "cartextures/m2_t_5");
    MeshRenderer* tex = wearer<game::LoadCarTexture>();
    MeshRenderer* paintR = wearer<game::LoadCarPaint>();
    h.step();
    EXPECT_EQ(tex->sharedMaterial()->mainTexture(), paint(2, 5));
    EXPECT_NE(tex->sharedMaterial()->mainTexture(), nullptr);
    EXPECT_EQ(paintR->sharedMaterial()->getTexture("_Main"), paint(2, 5));
    // The two wearers write to different properties: _Main is not the main texture, which stays
    // unset here.
    EXPECT_EQ(paintR->sharedMaterial()->mainTexture(), nullptr);
}

TEST_F(PaintWearers, MissingOrAbsentPaintKeepsTheDefaultLook) {
    for (const char* stored : {"cartextures/gone_t_3", ""}) {
        SCOPED_TRACE(stored);
        Prefs::setString("carpaint", stored);
        LogCapture log;
        MeshRenderer* r = wearer<game::LoadCarTexture>();
        h.step();
        EXPECT_EQ(r->sharedMaterial()->mainTexture(), nullptr);
        // The wearer of the first round is still in the scene during the second, so a count of 1
        // also shows that it doesn't try again.
        EXPECT_EQ(log.count("LoadCarTexture: paint texture"), 1) << log.text();
    }
}

TEST(DriverOutfit, StoredNumberPicksOneOfSixOutfits) {
    // Outfits repeat after six: stored 8 gives 8 % 6 + 1 = 3. Only 0 to 11 are accepted; numbers
    // outside give no outfit instead of wrapping round.
    const std::pair<int, int> table[] = {{0, 1}, {6, 1}, {1, 2}, {7, 2}, {2, 3}, {8, 3},
                                         {3, 4}, {9, 4}, {4, 5}, {10, 5}, {5, 6}, {11, 6}};
    for (auto [stored, outfit] : table) EXPECT_EQ(game::outfitNumber(stored), outfit) << stored;
    EXPECT_EQ(game::outfitNumber(12), std::nullopt);
    EXPECT_EQ(game::outfitNumber(-1), std::nullopt);
}

TEST_F(PaintWearers, SuitAndHelmetLoadTheirNamedTextures) {
    // The suit's file ends in the outfit number, 3 for a stored 8. Both pictures lie directly in
    // the asset root, not in the paint folder.
    writePaint(assets.string(), "3duToonBabyGro_racesuit3", 90);
    writePaint(assets.string(), "HelmetTexture_1", 91);
    Prefs::setInt("Dress", 8);
    MeshRenderer* suit = wearer<game::RaziVodutextureContolBaby>();
    MeshRenderer* helmet = wearer<game::RaziVoduTextureControlHelmet>();
    h.step();
    EXPECT_EQ(suit->sharedMaterial()->mainTexture(), Assets::load<Texture2D>("3duToonBabyGro_racesuit3"));
    EXPECT_EQ(helmet->sharedMaterial()->mainTexture(), Assets::load<Texture2D>("HelmetTexture_1"));
    EXPECT_NE(helmet->sharedMaterial()->mainTexture(), nullptr);
}

}  // namespace cc::test

namespace cc::test {

TEST(SteeringMark, SetAndClearedAtStart) {
    Harness h;
    SceneObject::create("wheel")->addComponent<game::SetSteering>();
    h.step();
    EXPECT_EQ(Prefs::getString("steering"), "steeringwheel");
    SceneObject::create("reset")->addComponent<game::BabyCarResetPrefs>();
    h.step();
    // The reset overwrites the mark but keeps the key, so it must still be present.
    ASSERT_TRUE(Prefs::hasKey("steering"));
    EXPECT_EQ(Prefs::getString("steering"), "");
}

}  // namespace cc::test

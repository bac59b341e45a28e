/*
 * Exercises the handler that keeps the chosen car: stepping through entries, locks, stored
 * choices, tuning and the bars. Most tests store preferences first, build the car, and let
 * h.step() run the start that reads them. Three numbers have to agree throughout, the entry
 * (currentpaint), the model (currentmesh) and the paint (currenttexture), tied by entry = model *
 * 4 + paint - 1. The changer steps its own paint number, so garage tests call it next to the
 * handler.
 */
#include <unistd.h>

#include "CarFixture.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"

namespace cc::test {

using game::CarMeshHandler;

TEST_F(CarFixture, SteppingCrossesModelsAndWrapsBothWays) {
    buildCar(true);
    h.step();
    struct Case {
        int fromEntry, fromModel, fromPaint;
        bool forward;
        int entry, model, paint;
    } cases[] = {
        {3, 0, 4, true, 4, 1, 1},    // last paint of model 0 → first of model 1
        {0, 0, 1, false, 11, 2, 4},  // first entry back to the last
        {11, 2, 4, true, 0, 0, 1},   // last entry forward to the first
        {5, 1, 2, true, 6, 1, 3},    // inside a model only the paint moves
        {4, 1, 1, false, 3, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromEntry);
        // All three numbers are set by hand because the step moves each from its present value;
        // entry 5, for example, must come with model 1 and paint 2.
        handler->currentpaint = c.fromEntry;
        handler->currentmesh = c.fromModel;
        handler->currenttexture = c.fromPaint;
        c.forward ? handler->NextCar() : handler->PrevoiusCar();
        EXPECT_EQ(handler->currentpaint, c.entry);
        EXPECT_EQ(handler->currentmesh, c.model);
        EXPECT_EQ(handler->currenttexture, c.paint);
        EXPECT_EQ(handler->currrentprice, 100 * c.entry);
        EXPECT_EQ(handler->currentislocked, c.entry != 0);
        // Exactly one active body shows that the step also hid the model it left.
        EXPECT_EQ(activeModels(), 1);
        EXPECT_TRUE(handler->CarMeshes[c.model]->activeSelf());
        EXPECT_EQ(changer->currentcarname, "m" + std::to_string(c.model));
    }
}

TEST_F(CarFixture, RaceWithNothingStoredUsesFirstEntryAndTunesTheCar) {
    buildCar(false, true);
    h.step();
    EXPECT_EQ(handler->currentmesh, 0);
    EXPECT_EQ(handler->currentpaint, 0);
    EXPECT_EQ(changer->currenttexture, 1);
    EXPECT_EQ(shownTexture(), paint(0, 1));
    // The comparison above would also pass if both sides were null, so this proves that a paint
    // was really loaded.
    ASSERT_NE(shownTexture(), nullptr);
    EXPECT_EQ(handler->carpaint, "cartextures/m0_t_1");
    // The speed reaches the car doubled, 100 to 200 here and 106 to 212 for entry 6 in the next
    // test, while the mass is passed on unchanged.
    EXPECT_FLOAT_EQ(tuning->maxSpeed, 200.0f);
    EXPECT_FLOAT_EQ(tuning->torque, 1500.0f);
    EXPECT_FLOAT_EQ(tuning->maxRpm, 6000.0f);
    EXPECT_FLOAT_EQ(tuning->mass, 1000.0f);
}

TEST_F(CarFixture, StoredChoiceIsShownAndTunedInTheNextRace) {
    Prefs::setInt("carcaro", 1);
    // Entry 6 is model 1, paint 3 (1 * 4 + 3 - 1), so the three stored values describe one car.
    Prefs::setInt("currentpaint", 6);
    Prefs::setInt("catcar", 3);
    buildCar(false, true);
    h.step();
    EXPECT_EQ(handler->currentmesh, 1);
    EXPECT_EQ(handler->currentpaint, 6);
    EXPECT_EQ(handler->currenttexture, 3);
    EXPECT_TRUE(handler->CarMeshes[1]->activeSelf());
    EXPECT_FALSE(handler->CarMeshes[0]->activeSelf());
    EXPECT_EQ(shownTexture(), paint(1, 3));
    EXPECT_FLOAT_EQ(tuning->maxSpeed, 212.0f);
    EXPECT_FLOAT_EQ(tuning->mass, 1006.0f);
}

TEST_F(CarFixture, UnlockAndSaveStoreTheChoice) {
    buildCar(true);
    h.step();
    handler->NextCar();
    // The handler's step moved to entry 1, paint 2; the changer needs its own step to reach paint
    // 2 as well, and the paint number and path stored below depend on it.
    changer->NextTexture();
    handler->Unlock();
    EXPECT_FALSE(handler->currentislocked);
    EXPECT_FALSE(handler->BothIt());
    const std::vector<bool> stored = Prefs::getBoolArray("unlocked");
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_FALSE(stored[0]);
    // Entry 1 starts locked in the catalogue, so false here comes from Unlock; entry 2 staying
    // locked shows that only the current entry was opened.
    EXPECT_FALSE(stored[1]);
    EXPECT_TRUE(stored[2]);
    // Read before SaveData runs, so this key is already written by then, unlike the four choice
    // values checked after it.
    EXPECT_EQ(Prefs::getInt("cartexture"), 2);
    handler->SaveData();
    EXPECT_EQ(Prefs::getInt("carcaro"), 0);
    EXPECT_EQ(Prefs::getInt("currentpaint"), 1);
    EXPECT_EQ(Prefs::getInt("catcar"), 2);
    EXPECT_EQ(Prefs::getString("carpaint"), "cartextures/m0_t_2");
}

TEST_F(CarFixture, GarageKeepsThePaintInStepWhenANewBodyAppears) {
    Prefs::setInt("catcar", 1);
    buildCar(true);
    h.step();
    // The changer goes 1, 2, 3, 4 and back to 1 in these four steps, while the handler crosses
    // from model 0 to model 1.
    for (int i = 0; i < 4; ++i) {  // to entry 4: model 1 paint 1, a body that never started
        handler->NextCar();
        changer->NextTexture();
    }
    changer->NextTexture();  // paint 2 of model 1 ...
    changer->PreviousTexture();  // ... and back to 1
    h.step();  // the new body's start runs here
    EXPECT_EQ(handler->currentmesh, 1);
    // The late start of the new body must not move the paint number: both sides still say 1 and
    // the body wears its own first paint.
    EXPECT_EQ(changer->currenttexture, handler->currenttexture);
    EXPECT_EQ(shownTexture(), paint(1, 1));
}

TEST_F(CarFixture, UndergroundEditionOwnsEverythingAndStoresNoLock) {
    App::info().identifier = "com.velmora.underground.coconutcup";
    // Storing every entry as locked makes sure the answers below come from the edition and not
    // from the preferences. The same array is read again afterwards to show that nothing was
    // written over it.
    Prefs::setBoolArray("unlocked", std::vector<bool>(12, true));
    buildCar(true);
    h.step();
    for (int e = 0; e < 12; ++e) EXPECT_FALSE(handler->isLocked(e)) << e;
    EXPECT_EQ(Prefs::getBoolArray("unlocked"), std::vector<bool>(12, true));
    EXPECT_TRUE(CarMeshHandler::undergroundEdition());
}

TEST_F(CarFixture, BarsAreFractionsOfTheEntrysValues) {
    buildCar(true);
    h.step();
    // Setting the entry alone is enough here, as the bars look their values up by entry: 1002 of
    // 3000 for the weight, 102 of 300 for the speed and 4002 of 9000 for the power.
    handler->currentpaint = 2;
    EXPECT_FLOAT_EQ(handler->CurrentWeigth(), 1002.0f / 3000.0f);
    EXPECT_FLOAT_EQ(handler->CurrentSpeed(), 102.0f / 300.0f);
    EXPECT_FLOAT_EQ(handler->CurrentEnginePower(), 4002.0f / 9000.0f);
    EXPECT_EQ(handler->CarName(), "car2");
    // Nothing has stepped since the entry was set, so the calls above must have refreshed this
    // field; keep the check after them.
    EXPECT_EQ(handler->cardescription, "car2");
}

// Damaged or foreign stored values: no crash, the documented fallback and one log line each.
TEST_F(CarFixture, BadStoredValuesFallBack) {
    // One bad preference per case: store writes it, logged is the text that must appear in exactly
    // one log line, and check looks at the state the car fell back to.
    struct Case {
        const char* what;
        std::function<void()> store;
        const char* logged;
        std::function<void(CarFixture&)> check;
    };
    const std::vector<Case> cases = {
        {"short lock array", [] { Prefs::setBoolArray("unlocked", {false, false}); }, "\"unlocked\" holds 2",
         [](CarFixture& f) {
             // Entry 1 is locked in the catalogue, so false proves that the two stored values were
             // used; entries 2 to 11 fall back to locked.
             EXPECT_FALSE(f.handler->isLocked(1));
             for (int e = 2; e < 12; ++e) EXPECT_TRUE(f.handler->isLocked(e));
             EXPECT_EQ(f.handler->entryCount(), 12);
         }},
        {"long lock array", [] { Prefs::setBoolArray("unlocked", std::vector<bool>(30, false)); },
         "\"unlocked\" holds 30",
         [](CarFixture& f) {
             // The catalogue decides the count, so 18 of the 30 stored values are ignored. Entry
             // 11 still takes its stored value, and entry 12, past the end, counts as locked.
             EXPECT_EQ(f.handler->entryCount(), 12);
             EXPECT_FALSE(f.handler->isLocked(11));
             EXPECT_TRUE(f.handler->isLocked(12));
         }},
        {"model out of range", [] { Prefs::setInt("carcaro", 7); }, "\"carcaro\" 7",
         [](CarFixture& f) { EXPECT_EQ(f.handler->currentmesh, 0); }},
        {"negative model", [] { Prefs::setInt("carcaro", -2); }, "\"carcaro\" -2",
         [](CarFixture& f) { EXPECT_EQ(f.handler->currentmesh, 0); }},
        {"entry out of range", [] { Prefs::setInt("currentpaint", 99); }, "\"currentpaint\" 99",
         [](CarFixture& f) {
             EXPECT_EQ(f.handler->currentpaint, 0);
             EXPECT_EQ(f.handler->currentmesh, 0);
         }},
        {"paint out of range", [] { Prefs::setInt("catcar", 40); }, "\"catcar\" 40",
         [](CarFixture& f) { EXPECT_EQ(f.changer->currenttexture, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the value of the case before, which would otherwise change the state and the log
        // of this one.
        Prefs::deleteAll();
        c.store();
        // Capturing has to begin before the step, because the complaint is logged when the start
        // callbacks read the value.
        LogCapture log;
        buildCar(false);
        h.step();
        EXPECT_EQ(log.count(c.logged), 1) << log.text();
        c.check(*this);
        // All cases share one engine, so the old car has to be gone before the next one is built
        // and stepped.
        destroyImmediate(car);
    }
}

TEST_F(CarFixture, MissingPaintLeavesTheDefaultLook) {
    buildCar(false);
    // Changed before the first step, since the path is built from this name when the paint is
    // loaded.
    handler->CarMeshes[0]->getComponent<game::CarMats>()->currentcar = "nosuchcar";
    LogCapture log;
    h.step();
    EXPECT_EQ(shownTexture(), nullptr);
    EXPECT_EQ(log.count("cartextures/nosuchcar_t_1"), 1) << log.text();
}

}  // namespace cc::test

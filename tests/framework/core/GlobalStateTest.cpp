/*
 * Checks small pieces of app-wide state: the version data, the global object found by name, the
 * cached network answer and the one-time seeding of stored values. Each test starts its own
 * Harness, adds the component it needs and reads the effect back, often through static calls such
 * as Prefs or Screen. Order matters in two places: real time is advanced and then stepped before
 * the network is asked again, and the app identifier and stored values are set before a seeder is
 * activated.
 */
#include <gtest/gtest.h>

#include "framework/core/About.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/VMNetwork.h"
#include "framework/core/undergroundSettings.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

using namespace cc;

TEST(About, VersionStringAndPatchVersion) {
    Harness h;
    auto* a = SceneObject::create("About")->addComponent<About>();
    EXPECT_EQ(a->alltogether, "vavm=145.4&vaam=1820GoogleADv400Firebase660&vavmva=121&vawa=20160105&vagps=1820");
    EXPECT_FLOAT_EQ(a->patchVersion(), 145.4f);
    // The larger number wins: 140 is below 145.4 and changes nothing, while 150.5 below replaces
    // it.
    a->verVelmora = 140;
    EXPECT_FLOAT_EQ(a->patchVersion(), 145.4f);
    a->verVelmora = 150.5f;
    EXPECT_FLOAT_EQ(a->patchVersion(), 150.5f);
    EXPECT_EQ(About::clean("a.b/c-d e_f"), "abcdef");
}

TEST(GlobalVariables, FoundByNameAndKeepsTheScreenAwake) {
    Harness h;
    // Before the object exists the lookup gives null, so callers have to be ready for that.
    EXPECT_EQ(GlobalVariables::find(), nullptr);
    auto* g = SceneObject::create(kGlobalObjectName)->addComponent<GlobalVariables>();
    EXPECT_EQ(GlobalVariables::find(), g);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
}

TEST(VMNetwork, AsksThePlatformAtMostEveryFiveSecondsOfRealTime) {
    Harness h;
    EXPECT_TRUE(VMNetwork::VMOnline());  // the first call asks
    h.setReachability(NetworkReachability::NotReachable);
    h.stepSeconds(4.5f);
    EXPECT_TRUE(VMNetwork::VMOnline());  // still the cached answer
    // 4.5 + 0.6 = 5.1 seconds since the first call, just past the limit.
    h.advanceRealTime(0.6);  // a slow frame
    h.step();
    EXPECT_FALSE(VMNetwork::VMOnline());
    h.setReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // A negative answer is cached as well, so a regained connection goes unnoticed until five more
    // seconds have passed.
    EXPECT_FALSE(VMNetwork::VMOnline());
    h.advanceRealTime(5.0);
    h.step();
    EXPECT_TRUE(VMNetwork::VMOnline());
}

TEST(VMNetwork, OfflineReportOnlyMovesTheTimeForward) {
    Harness h;
    h.advanceRealTime(10);
    h.step();
    VMNetwork::VMOffline();
    // About 10 seconds now plus 30 gives 40. A time already further ahead, such as 100 below, is
    // not pulled back.
    EXPECT_NEAR(VMNetwork::VMNetworkTime(), 40.0f, 0.1f);
    VMNetwork::VMNetworkTime() = 100.0f;
    VMNetwork::VMOffline();
    EXPECT_FLOAT_EQ(VMNetwork::VMNetworkTime(), 100.0f);
}

namespace {
undergroundSettings* seeder(bool reset = false, bool debug = false) {
    auto* obj = SceneObject::create("underground");
    // Seeding happens on activation, so the object stays inactive until its fields are filled.
    obj->setActive(false);
    auto* u = obj->addComponent<undergroundSettings>();
    u->debugOn = debug;
    u->VelmoraUndergroundValueResetForTest = reset;
    u->storedValueSettings = {
        {.name = "coins", .usedValue = valuetype::Integer, .intValue = 500, .addValue = true},
        {.name = "title", .usedValue = valuetype::String, .stringValue = "pro-", .addValue = true},
        {.name = "speed", .usedValue = valuetype::Float, .floatValue = 1.5f},
    };
    obj->setActive(true);
    return u;
}
}  // namespace

TEST(undergroundSettings, SeedsOnceInTheUndergroundVariant) {
    Harness h;
    App::info().identifier = "com.velmora.coconutcup.underground.free";
    Prefs::setInt("coins", 20);
    Prefs::setString("title", "driver");
    Prefs::setFloat("speed", 9.0f);
    LogCapture log;
    seeder(false, true);
    // With addValue the seed joins the stored value: 500 + 20 = 520, and "pro-" goes in front of
    // "driver". Speed lacks the flag, so 1.5 replaces 9.0.
    EXPECT_EQ(Prefs::getInt("coins"), 520);
    EXPECT_EQ(Prefs::getString("title"), "pro-driver");
    EXPECT_FLOAT_EQ(Prefs::getFloat("speed"), 1.5f);
    EXPECT_EQ(Prefs::getInt("VelmoraUndergroundValuesSetted"), 1);
    EXPECT_TRUE(log.contains("Underground Settings (Int):520"));
    EXPECT_TRUE(log.contains("Underground Settings (String): pro-driver"));
    // The marker in Prefs is already 1, so this second seeder adds nothing.
    seeder();
    EXPECT_EQ(Prefs::getInt("coins"), 520);
    seeder(true);  // the test switch arms it again
    EXPECT_EQ(Prefs::getInt("coins"), 1020);
}

TEST(undergroundSettings, OtherVariantsAreLeftAlone) {
    Harness h;
    for (const char* id : {"com.velmora.coconutcup", "com.velmora.coconutcup.underground"}) {
        App::info().identifier = id;
        seeder();
        EXPECT_FALSE(Prefs::hasKey("coins")) << id;
        EXPECT_EQ(Prefs::getInt("VelmoraUndergroundValuesSetted"), 0);
    }
    auto* obj = SceneObject::create("emulated");
    obj->setActive(false);
    auto* u = obj->addComponent<undergroundSettings>();
    // The identifier is still the one ending in ".underground", which the loop has just shown to
    // seed nothing, so this flag alone lets the 7 through.
    u->emulateUnderground = true;
    u->storedValueSettings = {{.name = "coins", .usedValue = valuetype::Integer, .intValue = 7}};
    obj->setActive(true);
    EXPECT_EQ(Prefs::getInt("coins"), 7);
}

// The network slots: staggered loads, targeting, weak devices, retries, ids, rotation, stop.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "framework/ads/AdRequestTargeting.h"
#include "framework/ads/AdxCodeChanger.h"
#include "platform/engine/Device.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/engine/detail/EngineState.h"

namespace cc::test {
namespace {

// Meant for WorldOptions::configure, so it runs before the player's start-up reads the ids. The
// first AdMob and Adx slots keep their standard ids. The other four get distinct endings, 70 to
// 73, so a recorded load can be traced to its slot.
void allSixSlots(AdPlayer& p) {
    p.AdmobIncentiveActive = true;
    p.adMobIncentivePublisherId = "ca-app-pub-0000000000000000/0000000070";
    p.adxPublisherId1 = "ca-mb-app-pub-0000000000000000/0000000071";
    p.adxPublisherId2 = "ca-mb-app-pub-0000000000000000/0000000072";
    p.adxPublisherId3 = "ca-mb-app-pub-0000000000000000/0000000073";
}

TEST(AdSlots, StartUpLoadsAllSixSlotsTwoTenthsApartInSlotOrder) {
    WorldOptions o;
    o.startupList = "admobinterstitial,admobincentive,adxinterstitial,adxinterstitial1,adxinterstitial2,adxinterstitial3";
    o.configure = allSixSlots;
    AdsWorld w(o);
    // Six loads 0.2 s apart span one second, so two seconds cover the whole series.
    w.pumpSeconds(2);
    const auto& loads = w.network().loads();
    ASSERT_EQ(loads.size(), 6u);
    const char* ids[] = {AdPlayer::kDefaultAdmobId, "ca-app-pub-0000000000000000/0000000070", AdPlayer::kDefaultAdxId,
                         "ca-mb-app-pub-0000000000000000/0000000071", "ca-mb-app-pub-0000000000000000/0000000072",
                         "ca-mb-app-pub-0000000000000000/0000000073"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(loads[i].adUnitId, ids[i]) << i;
        if (i > 0) {
            // Loads begin on frame boundaries, so a gap may be off by one frame of 1/60 s. The
            // tiny extra absorbs rounding.
            EXPECT_NEAR(loads[i].realtime - loads[i - 1].realtime, 0.2, 1.0 / 60 + 1e-6) << i;
        }
    }
    // Index 1 is the incentive slot, the second in slot order.
    EXPECT_EQ(loads[1].format, "rewarded");
}

// The cases sit on both sides of each limit: up to 6 years gives G, 7 to 11 PG, 12 to 17 T, and 18
// or more MA. A birth year of 0, meaning unknown, is rated like an adult.
TEST(AdSlots, ContentRatingFollowsTheAgeTable) {
    struct Case {
        int years;
        const char* rating;
    };
    for (Case c : {Case{6, "G"}, Case{7, "PG"}, Case{11, "PG"}, Case{12, "T"}, Case{17, "T"}, Case{18, "MA"}})
        EXPECT_STREQ(maxAdContentRating(2026 - c.years, 2026), c.rating) << c.years;
    EXPECT_STREQ(maxAdContentRating(0, 2026), "MA");
}

// The two age tags exclude each other: at 12 the child tag is set without the consent extra, at 14
// it is the reverse, and at 16 neither is present. The app-wide child flag sets the child tag even
// at 30, while the rating still follows the age and stays MA.
TEST(AdSlots, ChildTagsAtTwelveAndFourteenAndTheGlobalChildFlag) {
    auto request = [](int years, bool childFlag, bool family) {
        AdTargeting t;
        t.currentYear = 2026;
        t.birthYear = 2026 - years;
        // Both flags are worked out from the birth year, as the builder takes them as input next
        // to the year.
        t.over13 = isOver13(t.birthYear, 2026);
        t.over16 = isOver16(t.birthYear, 2026);
        t.childDirectedTreatment = childFlag;
        t.familyApp = family;
        return buildTargetedRequest(t);
    };
    AdRequest twelve = request(12, false, false);
    EXPECT_EQ(twelve.tagForChildDirectedTreatment, true);
    EXPECT_FALSE(twelve.hasExtra("tag_for_under_age_of_consent"));
    AdRequest fourteen = request(14, false, false);
    // The tag is optional, and here it must be unset, which is not the same as being set to false.
    EXPECT_FALSE(fourteen.tagForChildDirectedTreatment.has_value());
    EXPECT_EQ(fourteen.extra("tag_for_under_age_of_consent"), "true");
    AdRequest adult = request(30, true, true);
    EXPECT_EQ(adult.tagForChildDirectedTreatment, true);
    EXPECT_EQ(adult.extra("is_designed_for_families"), "true");
    EXPECT_EQ(adult.extra("max_ad_content_rating"), "MA");
    AdRequest sixteen = request(16, false, false);
    EXPECT_FALSE(sixteen.tagForChildDirectedTreatment.has_value() || sixteen.hasExtra("tag_for_under_age_of_consent"));
}

TEST(AdSlots, RequestsCarryTheUsersAgeTargeting) {
    WorldOptions o;
    o.ageVerification = true;
    // The year is counted back from the engine's clock, so the user stays twelve whatever year the
    // engine reports. A non-zero year also lets the constructor run the start-up to its end.
    o.birthYear = Time::currentYear() - 12;
    o.familyApp = true;
    AdsWorld w(o);
    w.pumpSeconds(1);
    ASSERT_FALSE(w.network().loads().empty());
    const AdRequest& r = w.network().loads()[0].request;
    EXPECT_EQ(r.tagForChildDirectedTreatment, true);
    EXPECT_EQ(r.extra("max_ad_content_rating"), "T");
    EXPECT_EQ(r.extra("is_designed_for_families"), "true");
    EXPECT_FALSE(w.player().over13);
    EXPECT_FALSE(w.player().over16);
}

// Either limit alone makes a device weak: two processors with plenty of memory, or 1024 of memory
// with three processors. Three processors with 1025 is just past both.
TEST(AdSlots, WeakDeviceLimitsAreInclusive) {
    struct Case {
        int processors;
        int memory;
        bool weak;
    };
    for (Case c : {Case{2, 4096, true}, Case{3, 1024, true}, Case{3, 1025, false}, Case{1, 512, true}}) {
        WorldOptions o;
        // The device values are set in configure because the engine has to exist first and the
        // player's start-up has not run yet. The case is captured by value, so the callback does
        // not depend on the loop variable.
        o.configure = [c](AdPlayer& p) {
            Engine::get().state().device.processorCount = c.processors;
            Engine::get().state().device.systemMemorySize = c.memory;
            p.AdmobCodeForBadDeviceAndroid = "ca-app-pub-0000000000000000/0000000066";
            p.AdxExcludeWithBadDevice = true;
        };
        AdsWorld w(o);
        SCOPED_TRACE(c.processors);
        EXPECT_EQ(w.player().isWeakDevice(), c.weak);
        w.pumpSeconds(1);
        ASSERT_FALSE(w.network().loads().empty());
        EXPECT_EQ(w.network().loads()[0].adUnitId,
                  c.weak ? "ca-app-pub-0000000000000000/0000000066" : AdPlayer::kDefaultAdmobId);
        EXPECT_EQ(w.player().AdxActive, !c.weak);
        // A strong device loads AdMob and the first Adx slot. On a weak one Adx is excluded, which
        // leaves the AdMob load with its replacement id.
        EXPECT_EQ(w.network().loads().size(), c.weak ? 1u : 2u);
    }
}

// Five seconds are enough for the first load and its five reloads. The second stretch of five
// seconds shows that the limit holds and that the retries have not merely slowed down.
TEST(AdSlots, FiveFailedReloadsThenTheSlotStaysEmpty) {
    WorldOptions o;
    o.startupList = "admobinterstitial";
    AdsWorld w(o);
    // The copy keeps the short load time of the world's defaults and changes just the fill rate,
    // so that each load of this id fails.
    SimulatedAdUnit empty = w.network().defaults();
    empty.fillRate = 0;
    w.network().setUnit(AdPlayer::kDefaultAdmobId, empty);  // before the first load fires
    w.pumpSeconds(5);
    EXPECT_EQ(w.network().loads().size(), 6u);  // the first load and five reloads
    EXPECT_EQ(w.player().correctErrorsTimesAdmob, 5);
    w.pumpSeconds(5);
    EXPECT_EQ(w.network().loads().size(), 6u);
}

// Later refers to the order of the checks, not to the place in the build id. In "samsung.amazon"
// the Samsung name comes first in the text and still wins over Amazon, and Huawei likewise wins
// over Amazon.
TEST(AdSlots, StoreVariantOfTheAdmobIdFollowsTheBuildIdLaterMatchWins) {
    struct Case {
        const char* build;
        const char* expected;
    };
    for (Case c : {Case{"com.velmora.coconutcup", "main"}, Case{"com.velmora.coconutcup.amazon", "amazon"},
                   Case{"com.velmora.amazon.huawei", "huawei"}, Case{"samsung.amazon", "samsung"}}) {
        WorldOptions o;
        o.buildId = c.build;
        o.configure = [](AdPlayer& p) {
            p.adMobPublisherId = "main";
            p.adMobPublisherIdAmazon = "amazon";
            p.adMobPublisherIdHuawei = "huawei";
            p.adMobPublisherIdSamsung = "samsung";
        };
        AdsWorld w(o);
        EXPECT_EQ(w.player().adMobPublisherId, c.expected) << c.build;
    }
}

// The list switches Adx slot 2 on, but its id is empty, so its interstitial must stay null. The
// test takes it through start-up, an orientation change, a stop and restart, and a request.
TEST(AdSlots, EmptyIdsTakeTheStandardOnesAndAnEmptyAdxSlotTwoIsNeverTouched) {
    WorldOptions o;
    o.startupList = "adxinterstitial2,admobinterstitial";
    AdsWorld w(o);
    AdPlayer& p = w.player();
    EXPECT_EQ(p.adMobPublisherIdAmazon, AdPlayer::kDefaultAdmobId);
    EXPECT_TRUE(p.AdxActive2);
    w.pumpSeconds(1);
    for (const auto& l : w.network().loads()) EXPECT_FALSE(l.adUnitId.empty());
    EXPECT_EQ(p.adxInterstitial2, nullptr);
    Screen::state().orientation = ScreenOrientation::Portrait;
    w.pump(2);
    p.StopAllInterstitial();
    p.RestartAllInterstitial();
    EXPECT_EQ(p.adxInterstitial2, nullptr);
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    // The list now names the slot without an id and nothing else, so the request has to end with
    // false instead of hanging.
    w.server().setAnswer(contract::kVideoAdPriorityPath, "adxinterstitial2");
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{false});
}

TEST(AdSlots, OrientationChangeRebuildsTheAllowedSlotsOutsideTheFirstScene) {
    AdsWorld w;
    w.pumpSeconds(1);
    size_t before = w.network().loads().size();
    // The old handle is kept so that the slot can be compared with it afterwards and the old ad
    // asked whether it was destroyed.
    auto admob = w.player().adMobInterstitial;
    Screen::state().orientation = ScreenOrientation::Portrait;
    w.pumpSeconds(1);
    EXPECT_NE(w.player().adMobInterstitial, admob);
    EXPECT_TRUE(admob->isDestroyed());
    EXPECT_EQ(w.network().loads().size(), before + 2);  // AdMob and Adx slot 0
    EXPECT_EQ(w.player().actualOrientation, ScreenOrientation::Portrait);
}

TEST(AdSlots, StopAllAndRestartOnTheNextRequest) {
    AdsWorld w;
    w.pumpSeconds(1);
    auto admob = w.player().adMobInterstitial;
    w.player().StopAllInterstitial();
    EXPECT_TRUE(w.player().adstopped);
    EXPECT_EQ(w.player().adMobInterstitial, nullptr);
    EXPECT_TRUE(admob->isDestroyed());
    AnswerLog& a = w.sender();
    // The restart happens inside this call: the flag and the new interstitial are checked before
    // another frame runs.
    w.request("VelmoraShowVideoAd", a);
    EXPECT_FALSE(w.player().adstopped);
    EXPECT_NE(w.player().adMobInterstitial, nullptr);
    ASSERT_TRUE(w.runUntilIdle());
    // Only the number of answers is fixed here. Whether the rebuilt slot has an ad ready in time
    // is left open.
    ASSERT_EQ(a.answers.size(), 1u);
}

// A bare harness is enough, since no frames or server answers are needed. The player is added
// first, and the changer on the same object has set the player's Adx id by the time its creation
// returns.
TEST(AdSlots, AdxCodeChangerChoosesByLanguage) {
    Harness h;
    SceneObject* o = SceneObject::create("ads");
    AdPlayer* p = o->addComponent<AdPlayer>();
    AdxCodeChanger* c = o->addComponent<AdxCodeChanger>();
    EXPECT_EQ(p->adxPublisherId, c->firstWorldCode);  // the desktop preset speaks English
    for (const char* l : {"English", "Japanese"}) EXPECT_EQ(c->codeForLanguage(l), c->firstWorldCode) << l;
    for (const char* l : {"German", "Italian", "Spanish", "Danish", "Hebrew", "Finnish", "Korean", "French"})
        EXPECT_EQ(c->codeForLanguage(l), c->secondWorldCode) << l;
    // The match is exact, including case: "english" and an empty language fall into the third
    // group like an unlisted language.
    for (const char* l : {"Portuguese", "Chinese", "english", ""}) EXPECT_EQ(c->codeForLanguage(l), c->thirdWorldCode) << l;
}

// The world's own player must survive as the persistent one, found under the shared object name.
// AdsWorld::request looks its target up by that name, so a surviving second player could receive
// the messages instead.
TEST(AdSlots, ASecondPlayerRemovesItself) {
    AdsWorld w;
    SceneObject* other = SceneObject::create("another");
    other->addComponent<AdPlayer>();
    w.pump(2);
    EXPECT_EQ(SceneObject::findObjectsOfType<AdPlayer>().size(), 1u);
    EXPECT_TRUE(w.player().sceneObject().isPersistent());
    EXPECT_EQ(SceneObject::find(kVideoAdsObjectName), &w.player().sceneObject());
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// No host callbacks are set and the ready flag stays off, so the sole entry of the list cannot be
// shown and the sender is told false.
TEST(AdSlots, WindowsHookWithNothingListeningNeverBecomesReady) {
    WorldOptions o;
    o.requestList = "windowsinterstitial";
    AdsWorld w(o);
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{false});
}

TEST(AdSlots, WindowsHostAdSwitchesInputOffAndBack) {
    WorldOptions o;
    o.requestList = "windowsinterstitial";
    AdsWorld w(o);
    AdPlayer& p = w.player();
    int shown = 0, closed = 0, asked = 0;
    p.ShowWindowsInterstitialEvent = [&](AdPlayer&) { ++shown; };
    p.CloseWindowsInterstitialEvent = [&](AdPlayer&) { ++closed; };
    p.RequestWindowsInterstitialEvent = [&](AdPlayer&) { ++asked; };
    // One raycaster is on and one already off. Only the first may be remembered in grObjects,
    // otherwise the end of the ad would switch on something that was off before it.
    auto* on = SceneObject::create("canvas")->addComponent<ui::GraphicRaycaster>();
    auto* off = SceneObject::create("canvas2")->addComponent<ui::GraphicRaycaster>();
    off->setEnabled(false);
    p.InterstitialWindowsReady = true;
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(on->enabled());
    ASSERT_EQ(p.grObjects.size(), 1u);
    // The host decides how long its ad lasts. Until it reports back, frames pass without an answer
    // to the sender.
    w.pump(5);
    EXPECT_TRUE(a.answers.empty());
    // The host's report finishes the ad within this call: the sender is answered, the close and
    // next-request callbacks run, and input returns, all checked before another frame. The ready
    // flag is cleared too, so the host must set it again for a further ad.
    p.InterstitialStatusResult("closed");
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    EXPECT_FALSE(p.InterstitialWindowsReady);
    w.pumpSeconds(0.5f);
    // Reading with at() makes a missing log throw instead of reading past the end of the record.
    EXPECT_EQ(w.server().requestsTo(contract::kAdPlayedLogPath).at(0).field("ad_network"), "windows");
}

}  // namespace
}  // namespace cc::test

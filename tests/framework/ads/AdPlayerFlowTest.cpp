// Requests through the whole path: the local maker server over loopback, the simulated ad
// network, the answer.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "platform/engine/App.h"
#include "platform/engine/Time.h"
#include "platform/services/Analytics.h"

namespace cc::test {
namespace {

using contract::kAdPlayedLogPath;
using contract::kVideoAdPriorityPath;

// The plain case from request to answer. While the ad runs, the banners and the quit menu are
// hidden and both sound and app are paused; idleAndRestored() then checks that this was undone.
TEST(AdPlayerFlow, NormalRequestShowsTheFirstReadyNetworkAndAnswersOnce) {
    AdsWorld w;
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);  // slots loaded
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    EXPECT_EQ(w.player().runningSlot(), AdPlayer::AdSlot::AdmobInterstitial);
    EXPECT_FALSE(w.banners().bannersShown);
    EXPECT_FALSE(w.quitMenuObject().activeSelf());
    EXPECT_TRUE(w.quitMenuObject().getComponent<quitMenu>()->doNotShowResume);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(App::isPaused());
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_TRUE(w.idleAndRestored());
    // The played log travels after the ad has ended, so it gets half a second to reach the server.
    w.pumpSeconds(0.5f);
    auto logs = w.server().requestsTo(kAdPlayedLogPath);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].field("ad_network"), "admob");
    EXPECT_EQ(Analytics::recorder()->count("interstitial"), 1);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// The two requests follow each other without a frame between them, so the second arrives while the
// first is being served. It changes only who is answered: the run stays a normal one, as incentive
// remains false, and the first sender hears nothing.
TEST(AdPlayerFlow, SecondRequestWhileServedOnlyRetargetsTheAnswer) {
    AdsWorld w;
    AnswerLog& first = w.sender("first");
    AnswerLog& second = w.sender("second");
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", first);
    w.request("VelmoraShowVideoAdIncentive", second);
    EXPECT_FALSE(w.player().incentive);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_TRUE(first.answers.empty());
    EXPECT_EQ(second.answers, std::vector<bool>{true});
    EXPECT_EQ(w.requestsTo(contract::kVideoAdPriorityPath), 2u);  // start-up + one request
}

// The server's answer to the played log sets the wait, here 15 s. Inside it a normal request is
// refused on the spot, while an instant one is served; after it normal requests work again.
TEST(AdPlayerFlow, NormalRequestWithinTheWaitTimeIsDeclinedWithoutTheServerWhileInstantIsServed) {
    WorldOptions o;
    o.playedLogAnswer = "15";
    AdsWorld w(o);
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    w.pumpSeconds(0.5f);  // the played log answers 15 s
    // Counted before the refused request, so an unchanged number shows that the server was not
    // asked.
    size_t lists = w.requestsTo(contract::kVideoAdPriorityPath);
    w.request("VelmoraShowVideoAd", a);
    EXPECT_EQ(a.answers, (std::vector<bool>{true, false}));  // inside the send
    EXPECT_EQ(w.requestsTo(contract::kVideoAdPriorityPath), lists);
    EXPECT_TRUE(w.idleAndRestored());
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAdInstant", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, (std::vector<bool>{true, false, true}));
    auto lastList = w.server().requestsTo(contract::kVideoAdPriorityPath).back();
    // The instant request is marked for the server by this field.
    EXPECT_EQ(lastList.field("s"), "y");
    // After the wait a normal request is served again.
    w.pumpSeconds(0.5f);
    // 16 s is just past the 15 s wait. The half second before it leaves time for the instant ad's
    // own log to be answered first.
    w.jump(16);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers.back(), true);
}

// A timed request that comes too early is dropped without a word, unlike a normal one, which is
// answered with false. A sender must therefore not wait for an answer to it.
TEST(AdPlayerFlow, TimedRequestBeforeItsIntervalGetsNoAnswerAtAll) {
    AdsWorld w;
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    // Far beyond the longest interval, so the first timed request is due whatever interval
    // applies.
    w.jump(600);
    w.request("VelmoraShowVideoAdTimed", a);
    ASSERT_TRUE(w.runUntilIdle());
    ASSERT_EQ(a.answers.size(), 1u);
    w.jump(150);  // below the smallest interval
    w.request("VelmoraShowVideoAdTimed", a);
    w.pumpSeconds(2);
    // Still one entry: not even a false was added.
    EXPECT_EQ(a.answers.size(), 1u);
    EXPECT_FALSE(w.player().showingAd);
    w.jump(301);  // past the largest one
    w.request("VelmoraShowVideoAdTimed", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers.size(), 2u);
}

TEST(AdPlayerFlow, EmptyOrUnknownListsAnswerFalseAndRestoreEverything) {
    // Four ways to have nothing to show: only empty entries; unknown names, wrong case or a
    // leading space; names with a colon and number attached; and a proper name that comes 41st,
    // after forty empty entries. Names are thus matched exactly.
    const std::string lists[] = {",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,", "unknown,Admobinterstitial, adxinterstitial,vungle",
                                 "admobinterstitial:0,x:300", std::string(40, ',') + "admobinterstitial"};
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        WorldOptions o;
        o.requestList = list;
        AdsWorld w(o);
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        w.request("VelmoraShowVideoAd", a);
        ASSERT_TRUE(w.runUntilIdle());
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        EXPECT_EQ(w.network().showCount(), 0);
        // A request that finds nothing must also undo what it paused or hid, or the game would
        // stay stuck.
        EXPECT_TRUE(w.idleAndRestored());
    }
}

// With age verification on and the list request failing, the ad networks are switched off and only
// the house ad remains. The request is then served by the house slot, and the log carries the
// advertised app's id.
TEST(AdPlayerFlow, AgeVerificationWithoutServerAnswerOffersOnlyTheHouseInterstitial) {
    WorldOptions o;
    o.ageVerification = true;
    o.birthYear = 2000;
    o.startupList = "admobinterstitial,adxinterstitial";
    // The fault is set through serverSetup, because the list is asked for while the world is being
    // built; setting it afterwards would be too late.
    o.serverSetup = [](maker::MakerServer& s) { s.setFault(contract::kVideoAdPriorityPath, maker::Fault::httpStatus(500)); };
    AdsWorld w(o);
    EXPECT_TRUE(w.player().startupDone());
    EXPECT_FALSE(w.player().AdmobActive);
    EXPECT_FALSE(w.player().AdxActive);
    w.pumpSeconds(1);
    EXPECT_TRUE(w.network().loads().empty());
    EXPECT_TRUE(w.house().interstitialActive);
    w.houseAdReady("com.velmora.jellyjump");
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    EXPECT_EQ(w.player().runningSlot(), AdPlayer::AdSlot::House);
    EXPECT_EQ(w.player().adOrder[0], "velmorainterstitial");
    EXPECT_FALSE(w.quitController().activeSelf());
    w.house().closeInterstitial();
    // No frame is pumped after the close, so the answer must come from within the close call
    // itself.
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_TRUE(w.idleAndRestored());
    w.pumpSeconds(0.5f);
    auto logs = w.server().requestsTo(contract::kAdPlayedLogPath);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].field("ad_network"), "velmorainterstitial");
    EXPECT_EQ(logs[0].field("ad_id"), "com.velmora.jellyjump");
    EXPECT_EQ(w.network().showCount(), 0);
}

// Start-up holds back both the list request and the ad loads until a birth year is known, and then
// carries on by itself in the same run.
TEST(AdPlayerFlow, UnderAgeVerificationNothingLoadsBeforeABirthYear) {
    WorldOptions o;
    o.ageVerification = true;
    AdsWorld w(o);
    w.pumpSeconds(3);
    EXPECT_FALSE(w.player().startupDone());
    EXPECT_TRUE(w.network().loads().empty());
    EXPECT_EQ(w.requestsTo(contract::kVideoAdPriorityPath), 0u);
    w.global().ageVerifYear = 2014;
    // Ends as soon as start-up is done; 600 frames are only the upper limit.
    for (int i = 0; i < 600 && !w.player().startupDone(); ++i) w.pump(1);
    ASSERT_TRUE(w.player().startupDone());
    w.pumpSeconds(1);
    ASSERT_FALSE(w.network().loads().empty());
    auto list = w.server().requestsTo(contract::kVideoAdPriorityPath);
    ASSERT_EQ(list.size(), 1u);
    // The year goes to the server with the list request, which is why that request may not be sent
    // earlier.
    EXPECT_EQ(list[0].field("y"), "2014");
    EXPECT_EQ(list[0].field("getPrioList"), "y");
}

// A show request must not become a way round the wait for the birth year. Both kinds of request
// are answered with false, nothing is loaded and start-up stays open; once the year is given, the
// loads follow with the right tags.
TEST(AdPlayerFlow, ARequestWhileStartUpWaitsForTheBirthYearLoadsNoNetworkAd) {
    WorldOptions o;
    o.ageVerification = true;
    o.requestList = "admobinterstitial,adxinterstitial";
    AdsWorld w(o);
    // The fallback order names the networks, which are still switched on as configured.
    w.player().adOrder = {"admobinterstitial", "adxinterstitial", "admobincentive"};
    w.server().setAnswer(contract::kVideoAdPriorityPath, o.requestList);
    w.pumpSeconds(1);
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    AnswerLog& b = w.sender();
    w.request("VelmoraShowVideoAdIncentive", b);
    ASSERT_TRUE(w.runUntilIdle());
    w.pumpSeconds(2);
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_EQ(b.answers, std::vector<bool>{false});
    // The text after << is evaluated only when the check fails, that is when the list has an
    // entry, so index 0 is valid there.
    EXPECT_TRUE(w.network().loads().empty()) << w.network().loads()[0].adUnitId;
    EXPECT_FALSE(w.player().startupDone());

    // An eight-year-old: the loads that follow carry the child tags.
    w.global().ageVerifYear = Time::currentYear() - 8;
    w.server().setAnswer(contract::kVideoAdPriorityPath, "admobinterstitial,adxinterstitial");
    for (int i = 0; i < 600 && !w.player().startupDone(); ++i) w.pump(1);
    ASSERT_TRUE(w.player().startupDone());
    w.pumpSeconds(1);
    // The list names two networks, so at least two loads are expected; without this check the loop
    // below could pass on too few of them.
    ASSERT_GE(w.network().loads().size(), 2u);
    for (const SimulatedLoad& load : w.network().loads()) {
        SCOPED_TRACE(load.adUnitId);
        EXPECT_EQ(load.request.tagForChildDirectedTreatment, std::optional<bool>(true));
        EXPECT_EQ(load.request.extra("max_ad_content_rating"), "PG");
    }
}

// The network switches are decided once, at start-up. Coming online later does not turn them on
// again, so a request is answered with false and nothing is loaded.
TEST(AdPlayerFlow, OfflineAtStartUpKeepsEveryNetworkOffForTheAppsLife) {
    WorldOptions o;
    o.offline = true;
    AdsWorld w(o);
    AdPlayer& p = w.player();
    ASSERT_TRUE(p.startupDone());
    EXPECT_FALSE(p.VungleActive || p.AdxActive || p.AdxActive1 || p.AdxActive2 || p.AdxActive3 || p.AdmobActive ||
                 p.AdmobIncentiveActive);
    w.setOnline(true);
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_FALSE(p.AdmobActive || p.AdxActive);
    EXPECT_TRUE(w.network().loads().empty());
}

// The device goes offline only after a normal start-up, so the networks are configured and it is
// the request itself that meets the missing connection.
TEST(AdPlayerFlow, OfflineRequestShowsTheOfflineInterstitialWhenAllowedElseAnswersFalseAtOnce) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        AdsWorld w;
        w.player().VelmoraNoConnectionActive = allowed;
        w.pumpSeconds(1);
        w.setOnline(false);
        AnswerLog& a = w.sender();
        w.request("VelmoraShowVideoAd", a);
        if (!allowed) {
            // Read straight after the request with no frame in between, so the refusal is
            // immediate.
            EXPECT_EQ(a.answers, std::vector<bool>{false});
            continue;
        }
        w.pump(3);
        EXPECT_EQ(w.player().runningSlot(), AdPlayer::AdSlot::NoConnection);
        EXPECT_FALSE(w.player().blackScreenDrawn());
        // The offline ad ends by itself. No answer after 14 s and one after about 15.5 s put its
        // length between the two.
        w.pumpSeconds(14);
        EXPECT_TRUE(a.answers.empty());
        w.pumpSeconds(1.5f);
        EXPECT_EQ(a.answers, std::vector<bool>{true});
        EXPECT_TRUE(w.idleAndRestored());
        EXPECT_EQ(w.requestsTo(contract::kAdPlayedLogPath), 0u);  // offline: not logged
    }
}

// The connection is lost while the house ad is on the screen. The request must end through the
// close of the ad whatever the connection is, or the game would stay paused.
TEST(AdPlayerFlow, HouseInterstitialClosedAfterTheDeviceWentOfflineStillEndsTheRequest) {
    WorldOptions o;
    o.requestList = "velmorainterstitial,admobinterstitial";
    AdsWorld w(o);
    w.houseAdReady("com.velmora.jellyjump");
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    EXPECT_EQ(w.player().runningSlot(), AdPlayer::AdSlot::House);
    // Gives the drawing a chance to happen, so that a missing black screen is not just a frame
    // that has not run yet.
    w.pump(2);
    EXPECT_FALSE(w.player().blackScreenDrawn());  // the house ad draws itself
    w.setOnline(false);
    w.pump(1);
    w.house().closeInterstitial();
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_TRUE(w.idleAndRestored());
    EXPECT_EQ(w.network().showCount(), 0);
}

TEST(AdPlayerFlow, NetworkAdsLieOnTheBlackScreen) {
    AdsWorld w;
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    // The black screen is drawn as part of a frame, so one frame is needed before asking, and
    // again after the ad has ended.
    w.pump(1);
    EXPECT_TRUE(w.player().blackScreenDrawn());
    ASSERT_TRUE(w.runUntilIdle());
    w.pump(1);
    EXPECT_FALSE(w.player().blackScreenDrawn());
}

// Rewarded and normal requests read the same list but may use different entries of it. The test
// sends four requests and changes the unit or the list in between, so the later steps build on the
// state left by the earlier ones.
TEST(AdPlayerFlow, RewardedRequestsUseOnlyAdmobincentiveAndNormalOnesNeverDo) {
    WorldOptions o;
    o.startupList = "admobincentive,admobinterstitial,adxinterstitial";
    o.requestList = "admobincentive,admobinterstitial,adxinterstitial";
    // The rewarded slot needs both its switch and an ad unit id before it can load.
    o.configure = [](AdPlayer& p) {
        p.AdmobIncentiveActive = true;
        p.adMobIncentivePublisherId = "ca-app-pub-0000000000000000/0000000077";
    };
    AdsWorld w(o);
    w.pumpSeconds(1.5f);
    ASSERT_TRUE(w.player().areThereIncentiveAds());
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAdIncentive", a);
    ASSERT_TRUE(w.runUntilStarted());
    EXPECT_EQ(w.player().runningSlot(), AdPlayer::AdSlot::AdmobIncentive);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_EQ(w.server().requestsTo(contract::kVideoAdPriorityPath).back().field("incentive"), "true");

    // No reward granted: the answer is false although the video was seen.
    SimulatedAdUnit stingy = w.network().defaults();
    stingy.reward = false;
    w.network().setUnit("ca-app-pub-0000000000000000/0000000077", stingy);
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAdIncentive", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, (std::vector<bool>{true, false}));

    // A normal request passes over "admobincentive".
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    // The list still has "admobincentive" in first place, so the normal request must have passed
    // over it to the second entry.
    EXPECT_EQ(w.player().runningSlot(), AdPlayer::AdSlot::AdmobInterstitial);
    ASSERT_TRUE(w.runUntilIdle());

    // A rewarded request passes over every interstitial entry.
    w.server().setAnswer(contract::kVideoAdPriorityPath, "admobinterstitial,adxinterstitial,velmorainterstitial");
    // The house ad is made ready so that its entry is refused for its kind and not for want of an
    // ad.
    w.houseAdReady("x");
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAdIncentive", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers.back(), false);
    // Two rewarded videos and one interstitial; the last request has added none.
    EXPECT_EQ(w.network().showCount(), 3);
}

// Even a rewarded request is refused here, within the call and without asking the server for a
// list. Start-up itself still fetches its list once but loads no ads.
TEST(AdPlayerFlow, PremiumEditionAnswersFalseAtOnceAndLoadsNothing) {
    WorldOptions o;
    o.premiumApp = true;
    AdsWorld w(o);
    w.pumpSeconds(1);
    EXPECT_TRUE(w.network().loads().empty());
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAdIncentive", a);
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_EQ(w.requestsTo(contract::kVideoAdPriorityPath), 1u);  // only the start-up list
}

}  // namespace
}  // namespace cc::test

// What the player sends to the ad server and how it reads the answers.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "framework/core/VMWeb.h"
#include "platform/engine/App.h"
#include "platform/services/Analytics.h"

namespace cc::test {
namespace {

using contract::kAdPlayedLogPath;
using contract::kVideoAdPriorityPath;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The expected fields are ordered vectors, so a pair that moves, doubles or goes missing fails the
// comparison. The start-up form and the later per-request form differ: the first sends y before
// getPrioList, the second sends s and puts y last.
TEST(AdServer, FormsCarryTheCommonPairsAndTheirOwnFieldsInOrder) {
    WorldOptions o;
    o.ageVerification = true;
    o.birthYear = 1990;
    o.startupList = "admobinterstitial";
    o.configure = [](AdPlayer& p) { p.AdmobIncentiveActiveIOS = true; };
    AdsWorld w(o);
    // The constructor has already run the player's start-up, so the start-up list request is on
    // record here.
    auto lists = w.server().requestsTo(kVideoAdPriorityPath);
    ASSERT_EQ(lists.size(), 1u);
    // "=dropped" has no name; "dev=abc=def" is cut at the second "=".
    EXPECT_EQ(lists[0].fields, (Fields{{"app", "coconutcup"},
                                       {"own_apps", "jellyjump"},
                                       {"dev", "abc"},
                                       {"y", "1990"},
                                       {"getPrioList", "y"},
                                       {"incentive", "true"}}));
    // With AdMob as the sole entry, the network named in the played log below is fixed.
    w.server().setAnswer(kVideoAdPriorityPath, "admobinterstitial");
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAdInstant", a);
    ASSERT_TRUE(w.runUntilIdle());
    // Idle means that no request is in flight at that moment. The extra half second lets the
    // played log go out and reach the server before its record is read.
    w.pumpSeconds(0.5f);
    lists = w.server().requestsTo(kVideoAdPriorityPath);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].fields, (Fields{{"app", "coconutcup"},
                                       {"own_apps", "jellyjump"},
                                       {"dev", "abc"},
                                       {"s", "y"},
                                       {"incentive", "true"},
                                       {"y", "1990"}}));
    EXPECT_TRUE(lists[1].tls);
    auto logs = w.server().requestsTo(kAdPlayedLogPath);
    ASSERT_EQ(logs.size(), 1u);
    // The ad_id field is expected with an empty value, not left out. Of the common pairs, app and
    // dev are sent here and own_apps is not.
    EXPECT_EQ(logs[0].fields, (Fields{{"ad_network", "admob"}, {"ad_id", ""}, {"app", "coconutcup"}, {"dev", "abc"}}));
    EXPECT_TRUE(logs[0].tls);
}

// Each pass builds a new world, whose constructor clears the shared server's record, so the count
// of one played log covers that pass alone.
TEST(AdServer, EveryExchangeKeepsTheSchemeOfTheServerAddress) {
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "http" : "https");
        WorldOptions o;
        o.plainHttp = plain;
        o.startupList = "admobinterstitial";
        o.requestList = "admobinterstitial";
        AdsWorld w(o);
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        w.request("VelmoraShowVideoAdInstant", a);
        ASSERT_TRUE(w.runUntilIdle());
        w.pumpSeconds(0.5f);
        EXPECT_EQ(a.answers, std::vector<bool>{true});
        auto logs = w.server().requestsTo(kAdPlayedLogPath);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].tls, !plain);
        // This goes over the whole record, so the start-up list request is held to the same scheme
        // as the played log.
        for (const auto& r : w.server().requests()) EXPECT_EQ(r.tls, !plain) << r.path;
        // No TLS failure was seen, so nothing moved to the old-TLS host.
        EXPECT_FALSE(VelmoraWeb::VMWeb::isOldSSL());
    }
}

// A default world has birth year 0, which stands for no known year. The record holds the start-up
// request as well as the one made here, and neither may carry y.
TEST(AdServer, WithoutABirthYearNoAgeIsSent) {
    AdsWorld w;
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    for (const auto& r : w.server().requestsTo(kVideoAdPriorityPath)) EXPECT_FALSE(r.hasField("y"));
}

// The marker sits between two names on purpose. Its place in the order becomes an empty string
// instead of closing up, so the third entry keeps index 2 in an order of 30 slots.
TEST(AdServer, StartUpMarkerSwitchesListRequestsOffAndEnablesTheNamedNetworks) {
    WorldOptions o;
    o.startupList = "admobinterstitial,DONTgetPrioList,adxinterstitial";
    AdsWorld w(o);
    AdPlayer& p = w.player();
    EXPECT_FALSE(p.getPrioList);
    EXPECT_EQ(p.adOrder.size(), 30u);
    EXPECT_EQ(p.adOrder[0], "admobinterstitial");
    EXPECT_EQ(p.adOrder[1], "");
    EXPECT_EQ(p.adOrder[2], "adxinterstitial");
    EXPECT_TRUE(p.AdmobActive && p.AdxActive);
    EXPECT_FALSE(p.AdxActive1);  // not named: off for good
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    // The one request is from start-up. The ad above was therefore chosen from the order stored
    // then, without asking again.
    EXPECT_EQ(w.requestsTo(kVideoAdPriorityPath), 1u);
}

// The first entry may carry a wait in seconds after a colon. 300 and " +40 " (blanks and plus sign
// accepted) lead to a refusal, while 0, a negative number, text and 99999999999, which does not
// fit 32 bits, leave normal requests open.
TEST(AdServer, WaitTimeInTheFirstEntryDeclinesNormalRequests) {
    struct Case {
        const char* list;
        bool declined;
    };
    for (Case c : {Case{"x:300,admobinterstitial", true}, Case{"admobinterstitial:0,adxinterstitial", false},
                   Case{"x: +40 ,admobinterstitial", true}, Case{"x:-5,admobinterstitial", false},
                   Case{"x:abc,admobinterstitial", false}, Case{"x:99999999999,admobinterstitial", false}}) {
        SCOPED_TRACE(c.list);
        WorldOptions o;
        o.requestList = c.list;
        AdsWorld w(o);
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        w.request("VelmoraShowVideoAdInstant", a);
        ASSERT_TRUE(w.runUntilIdle());
        EXPECT_EQ(a.answers, std::vector<bool>{true});  // slot 0 is passed over, slot 1 served
        EXPECT_NE(w.player().adOrder[0], "admobinterstitial");
        // The entry is stored with its suffix. "admobinterstitial:0" is thus not the plain network
        // name, which is why Adx in slot 1 serves that case.
        EXPECT_EQ(w.player().adOrder[0], std::string(c.list).substr(0, std::string(c.list).find(',')));
        // The played log of that ad sets its own wait; a list without an ad shows the list's.
        w.pumpSeconds(1);
        // The list is cut to its first entry, for example "x:300", which no network can serve. No
        // ad is shown, so no played log replaces the wait under test.
        w.server().setAnswer(kVideoAdPriorityPath, std::string(c.list).substr(0, std::string(c.list).find(',')));
        w.request("VelmoraShowVideoAdInstant", a);
        ASSERT_TRUE(w.runUntilIdle());
        // The instant request before this has fetched its list in spite of a wait. The count is
        // taken after it so that only the normal request can change it.
        size_t lists = w.requestsTo(kVideoAdPriorityPath);
        w.request("VelmoraShowVideoAd", a);
        ASSERT_TRUE(w.runUntilIdle());
        EXPECT_EQ(a.answers, (std::vector<bool>{true, false, false}));
        // The last answer is false either way, because the list offers no ad. The difference shows
        // in the traffic: a request held back by the wait never asks for a list, an allowed one
        // adds one.
        EXPECT_EQ(w.requestsTo(kVideoAdPriorityPath), c.declined ? lists : lists + 1);
    }
}

// An answer of "120" still refuses at 119 s and serves at 121 s. With "5" the refusal lasts beyond
// 6.5 s, so a small positive answer does not shorten the wait to its own value. Text and negative
// answers leave no wait.
TEST(AdServer, PlayedLogAnswerSetsTheWait) {
    struct Case {
        const char* answer;
        float declinedAt;  // seconds after the ad at which a normal request is still declined; <0: none
        float servedAt;
    };
    for (Case c : {Case{"120", 119, 121}, Case{"abc", -1, 0.5f}, Case{"5", 6.5f, 7.5f}, Case{"-30", -1, 0.5f}}) {
        SCOPED_TRACE(c.answer);
        WorldOptions o;
        o.playedLogAnswer = c.answer;
        AdsWorld w(o);
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        w.request("VelmoraShowVideoAd", a);
        ASSERT_TRUE(w.runUntilIdle());
        w.pumpSeconds(0.3f);
        if (c.declinedAt > 0) {
            // 0.3 s have been pumped already. For "120" the jump is 118.7 s, which lands at 119,
            // and the later one of 2 s lands at 121.
            w.jump(c.declinedAt - 0.3f);
            w.request("VelmoraShowVideoAd", a);
            // No frame runs between the request and this check, so a refusal has to arrive within
            // the call itself.
            EXPECT_EQ(a.answers.back(), false);
            w.jump(c.servedAt - c.declinedAt);
        }
        // Cases with a refusal hold two answers by now and the others one, so the last step is
        // checked against the count before it.
        size_t before = a.answers.size();
        w.request("VelmoraShowVideoAd", a);
        ASSERT_TRUE(w.runUntilIdle());
        ASSERT_EQ(a.answers.size(), before + 1);
        EXPECT_EQ(a.answers.back(), true);
    }
}

// With status 503 there is no answer to read a wait from. The request one second later is refused,
// and the one after a further 6.5 s, about 7.5 s in total, is served.
TEST(AdServer, PlayedLogFailureKeepsSevenSecondsAndStillRecordsTheEvent) {
    WorldOptions o;
    o.serverSetup = [](maker::MakerServer& s) { s.setFault(kAdPlayedLogPath, maker::Fault::httpStatus(503)); };
    AdsWorld w(o);
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    // The refusal is read straight after the call, without running frames.
    EXPECT_EQ(a.answers, (std::vector<bool>{true, false}));
    w.jump(6.5);
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers.back(), true);
    EXPECT_GE(Analytics::recorder()->count("interstitial"), 1);
}

// The server's list names Adx, yet the order stays at the single AdMob entry that AdsWorld sets
// before start-up, and Adx stays off. The request count shows that the list was still asked for.
TEST(AdServer, TestModeIgnoresEveryListButStillPosts) {
    WorldOptions o;
    o.startupList = "adxinterstitial";
    o.configure = [](AdPlayer& p) { p.testMode = true; };
    AdsWorld w(o);
    EXPECT_EQ(w.requestsTo(kVideoAdPriorityPath), 1u);
    EXPECT_EQ(w.player().adOrder, std::vector<std::string>{"admobinterstitial"});
    EXPECT_TRUE(w.player().AdmobActive);
    EXPECT_FALSE(w.player().AdxActive);
}

TEST(AdServer, ServerFaultsKeepTheLastListAndStillAnswer) {
    using K = maker::Fault;
    const maker::Fault faults[] = {K::httpStatus(500), K::notFoundBody(), K::oneCharacterBody(), K::dropConnection(),
                                   K::delay(6), K::textBody("")};
    for (const maker::Fault& f : faults) {
        AdsWorld w;
        // The fault is set after construction because the constructor clears faults, and because
        // the start-up list must arrive intact to be there as the fallback.
        w.server().setFault(kVideoAdPriorityPath, f);
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        w.request("VelmoraShowVideoAdInstant", a);
        // The limit leaves room for the fault that delays its answer.
        ASSERT_TRUE(w.runUntilIdle(30));
        EXPECT_EQ(a.answers, std::vector<bool>{true});  // the start-up list is used again
        EXPECT_TRUE(w.idleAndRestored());
    }
}

}  // namespace
}  // namespace cc::test

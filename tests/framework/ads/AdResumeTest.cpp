// The end of a network ad: however the network orders its "closed" event and the app's return
// from the background, and whether it says "closed" once, twice or never, the waterfall resumes
// exactly once.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "platform/engine/App.h"
#include "platform/engine/Screen.h"

namespace cc::test {
namespace {

TEST(AdResume, EveryCloseOrderEndsTheRequestExactlyOnce) {
    struct Case {
        const char* name;
        CloseOrder order;
        int lag;
        int closedEvents;
        bool pausesApp;
    };
    const Case cases[] = {
        {"closed, then resume", CloseOrder::ClosedFirst, 0, 1, true},
        {"resume, closed in the same frame", CloseOrder::ResumeFirst, 0, 1, true},
        {"resume, closed during the countdown", CloseOrder::ResumeFirst, 1, 1, true},
        {"resume, closed as the countdown fires", CloseOrder::ResumeFirst, 2, 1, true},
        {"resume, closed long after", CloseOrder::ResumeFirst, 6, 1, true},
        {"resume, never closed", CloseOrder::ResumeFirst, 0, 0, true},
        {"closed twice, then resume", CloseOrder::ClosedFirst, 0, 2, true},
        {"resume, closed twice", CloseOrder::ResumeFirst, 1, 2, true},
        {"closed without leaving the app", CloseOrder::ClosedFirst, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        SimulatedAdUnit& u = w.network().defaults();
        u.closeOrder = c.order;
        u.closedLagFrames = c.lag;
        u.closedEvents = c.closedEvents;
        u.pausesApp = c.pausesApp;
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        for (int round = 0; round < 2; ++round) {
            w.request("VelmoraShowVideoAd", a);
            ASSERT_TRUE(w.runUntilIdle());
            w.pumpSeconds(0.5f);
        }
        EXPECT_EQ(a.answers, (std::vector<bool>{true, true}));
        EXPECT_EQ(w.network().showCount(), 2);
        EXPECT_EQ(w.requestsTo(contract::kAdPlayedLogPath), 2u);
        EXPECT_TRUE(w.idleAndRestored());
    }
}

// A turn of the screen rebuilds the slots and a weak device's stop takes them down, also the one
// whose ad is on screen: the request still ends only when that ad has left the screen.
TEST(AdResume, AnAdWhoseSlotIsRebuiltOrStoppedUnderItEndsItsRequestOnlyWhenItCloses) {
    struct Case {
        const char* name;
        bool rotate;  // else stop every slot
        bool pausesApp;
    };
    const Case cases[] = {
        {"turned, ad in the app", true, false},
        {"turned, ad in front of the paused app", true, true},
        {"stopped, ad in the app", false, false},
        {"stopped, ad in front of the paused app", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.network().defaults().shownSeconds = 3;
        w.network().defaults().pausesApp = c.pausesApp;
        AnswerLog& a = w.sender();
        w.pumpSeconds(1);
        w.request("VelmoraShowVideoAd", a);
        ASSERT_TRUE(w.runUntilStarted());
        w.pumpSeconds(0.5f);
        ASSERT_TRUE(w.network().isShowing());
        if (c.rotate) Screen::state().orientation = ScreenOrientation::Portrait;
        else w.player().StopAllInterstitial();
        w.pump(2);
        EXPECT_TRUE(a.answers.empty()) << "answered while the ad is still on screen";
        EXPECT_TRUE(w.player().adStarted);
        for (int frame = 0; frame < 600 && a.answers.empty(); ++frame) {
            w.pump(1);
            if (!a.answers.empty()) {
                EXPECT_FALSE(w.network().isShowing()) << "answered before the ad closed";
            }
        }
        EXPECT_EQ(a.answers, std::vector<bool>{true});
        ASSERT_TRUE(w.runUntilIdle());
        EXPECT_EQ(a.answers, std::vector<bool>{true});
        EXPECT_TRUE(w.idleAndRestored());
    }
}

TEST(AdResume, AUserPauseWhileWaitingForTheListSaysNothingAboutTheAdsEnd) {
    AdsWorld w;
    w.network().defaults().shownSeconds = 3;
    w.server().setFault(contract::kVideoAdPriorityPath, maker::Fault::delay(0.05));
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    w.harness().pauseApp(1);  // home button and back before the list arrives
    ASSERT_TRUE(w.runUntilStarted());
    w.pumpSeconds(1);
    EXPECT_TRUE(w.player().adStarted);  // still on screen
    EXPECT_TRUE(a.answers.empty());
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
}

TEST(AdResume, TwentySecondsWithoutAStartedAdGiveUp) {
    WorldOptions o;
    o.requestList = "admobinterstitial";
    AdsWorld w(o);
    w.server().setFault(contract::kVideoAdPriorityPath, maker::Fault::delay(0.05));
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    w.jump(4.9);  // the list is still on time
    w.jump(16);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{false});
    EXPECT_EQ(w.network().showCount(), 0);
}

}  // namespace
}  // namespace cc::test

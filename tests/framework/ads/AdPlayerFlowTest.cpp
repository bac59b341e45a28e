// Requests through the whole path: the local maker server over loopback, the simulated ad
// network, the answer.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "platform/engine/App.h"
#include "platform/services/Analytics.h"

namespace cc::test {
namespace {

using contract::kAdPlayedLogPath;
using contract::kVideoAdPriorityPath;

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
    EXPECT_TRUE(GameAudioPause::paused());
    EXPECT_TRUE(App::isPaused());
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_TRUE(w.idleAndRestored());
    w.pumpSeconds(0.5f);
    auto logs = w.server().requestsTo(kAdPlayedLogPath);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].field("ad_network"), "admob");
    EXPECT_EQ(Analytics::recorder()->count("interstitial"), 1);
}

}  // namespace
}  // namespace cc::test

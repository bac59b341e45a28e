/*
 * Drives the simulated ad network through a Harness whose clock is stepped by hand, and checks
 * what the app would notice: ad events, pause and resume, parsed settings, recorded analytics and
 * the drawn overlay. In the fixture, record() appends ad event names to the same list that
 * Timeline fills with pause and resume, so one vector comparison checks the order across both
 * sources. Loads and timed closings advance with the harness's steps, so a typical test configures
 * a unit, calls loadAd or show, steps, and then asserts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/DrawList2D.h"
#include "platform/services/Analytics.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cc {
namespace {

// Records what the app saw, in order: ad events and pause/resume notifications.
struct Timeline : Component {
    // Public so that record() can append here too. Tests compare the whole list, so one extra,
    // missing or swapped entry fails.
    std::vector<std::string> seen;
    void onAppPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

// Member order matters: the harness is built first, and the object, the timeline and the network
// lookup after it rely on that. The reference net is bound once, so it does not follow a later
// MobileAds::install.
struct SimulatedAdsTest : ::testing::Test {
    Harness h;
    SceneObject* obj = SceneObject::create("app");
    Timeline* timeline = obj->addComponent<Timeline>();
    SimulatedAdNetwork& net = *SimulatedAdNetwork::current();

    // The timeline is passed as the subscription's owner, which ties the callback to that
    // component. The engine check runs inside the callback, so an event delivered while no engine
    // is current fails the test.
    void record(AdObject& ad) {
        ad.subscribe(timeline, [this](const AdEvent& e) {
            EXPECT_TRUE(Engine::current() != nullptr);
            timeline->seen.push_back(adEventName(e.kind));
        });
    }
};

TEST_F(SimulatedAdsTest, SettingsTextAppliesGoodLinesAndSkipsBadOnes) {
    LogCapture log;
    bool ok = net.loadSettingsText(R"(seed = 3
[default]
fill_rate = 0.25
shown_seconds = 2   # comment
[unit ca-app-pub-1/2]
close_order = resume-first
closed_lag_frames = 2
closed_events = 2
reward = false
fill_rate = 1.5
close_order = sideways
volume = 3
[nonsense]
just words
)",
                                   "test.ini");
    // One bad line makes the result false, yet the good lines before and after it still take
    // effect, as the next checks show.
    EXPECT_FALSE(ok);
    EXPECT_FLOAT_EQ(net.defaults().fillRate, 0.25f);
    EXPECT_DOUBLE_EQ(net.defaults().shownSeconds, 2.0);
    const SimulatedAdUnit& u = net.unit("ca-app-pub-1/2");
    EXPECT_EQ(u.closeOrder, CloseOrder::ResumeFirst);
    EXPECT_EQ(u.closedLagFrames, 2);
    EXPECT_EQ(u.closedEvents, 2);
    EXPECT_FALSE(u.reward);
    EXPECT_FLOAT_EQ(u.fillRate, 0.25f);  // 1.5 rejected, inherited default kept
    EXPECT_DOUBLE_EQ(u.shownSeconds, 2.0);
    EXPECT_EQ(log.count("test.ini:"), 5);
    EXPECT_TRUE(log.contains("test.ini:11"));
    // Compares addresses: a unit without its own section yields the defaults object itself, not a
    // copy.
    EXPECT_EQ(&net.unit("other"), &net.defaults());
}

TEST_F(SimulatedAdsTest, SettingsFileInDataDirIsReadAtCreation) {
    {
        // The stream is a temporary, so it is flushed and closed at the semicolon, before the
        // network that has to read the file is created.
        std::ofstream(h.dataDir() + "/simulated-ads.ini") << "[default]\nload_latency = 4\n";
    }
    MobileAds::install(std::make_unique<SimulatedAdNetwork>());
    // Goes through current() because the fixture's net was bound before this install.
    EXPECT_DOUBLE_EQ(SimulatedAdNetwork::current()->defaults().loadLatency, 4.0);
    EXPECT_FALSE(SimulatedAdNetwork::current()->loadSettingsFile(h.dataDir() + "/missing.ini"));
}

TEST_F(SimulatedAdsTest, LoadsFillOrFailAfterTheirLatencyOnTheMainThread) {
    net.defaults().loadLatency = 0.5;
    // Starts from the struct's own initial values, not from net.defaults(), so the 0.5 second
    // latency set above is not copied into it.
    SimulatedAdUnit empty;
    empty.fillRate = 0;
    empty.failureMessage = "Network Error";
    net.setUnit("empty", empty);
    auto good = MobileAds::createInterstitial("good");
    auto bad = MobileAds::createInterstitial("empty");
    std::string failure;
    record(*good);
    bad->subscribe(timeline, [&](const AdEvent& e) { failure = e.message; });
    AdRequestBuilder b;
    b.addExtra("max_ad_content_rating", "G").tagForChildDirectedTreatment(true).addTestDevice("dev1");
    good->loadAd(b.build());
    bad->loadAd(b.build());
    ASSERT_EQ(net.loads().size(), 2u);
    EXPECT_EQ(net.loads()[0].request.extra("max_ad_content_rating"), "G");
    EXPECT_EQ(net.loads()[0].request.tagForChildDirectedTreatment, true);
    // 0.4 seconds is short of the 0.5 second latency, and the later 0.2 brings the total to 0.6.
    // The tenth of a second on either side keeps frame rounding from deciding the result.
    h.stepSeconds(0.4f);
    EXPECT_FALSE(good->isLoaded());
    EXPECT_TRUE(timeline->seen.empty());
    h.stepSeconds(0.2f);
    EXPECT_TRUE(good->isLoaded());
    EXPECT_FALSE(bad->isLoaded());
    // Only the good ad reports to the timeline; the other one's handler just stores its message.
    EXPECT_EQ(timeline->seen, std::vector<std::string>{"loaded"});
    EXPECT_EQ(failure, "Network Error");
}

TEST_F(SimulatedAdsTest, NoEventReachesADestroyedAdOrAGoneOwner) {
    auto a = MobileAds::createInterstitial("a");
    auto b = MobileAds::createInterstitial("b");
    int aEvents = 0, bEvents = 0;
    a->subscribe(timeline, [&](const AdEvent&) { ++aEvents; });
    SceneObject* other = SceneObject::create("other");
    b->subscribe(other, [&](const AdEvent&) { ++bEvents; });
    // Both loads are in flight when the ad and the owner go away, which leaves a pending result
    // for each with nobody to receive it.
    a->loadAd({});
    b->loadAd({});
    a->destroy();
    destroyImmediate(other);
    h.stepSeconds(1);
    EXPECT_EQ(aEvents, 0);
    EXPECT_EQ(bEvents, 0);
    // The subscription itself is gone, not merely skipped when the event fires.
    EXPECT_EQ(b->subscriberCount(), 0u);
}

// Both orders a phone may use, and duplicated or missing "closed" events.
TEST_F(SimulatedAdsTest, ShowPausesTheAppAndEndsInTheConfiguredOrder) {
    struct Case {
        CloseOrder order;
        int lag;
        int closedEvents;
        std::vector<std::string> expected;
    };
    // In the third row the app resumes first and then gets "closed" twice after a lag of three
    // frames. In the last row "closed" never comes, so app code can't rely on it to learn that the
    // advert ended.
    const Case cases[] = {
        {CloseOrder::ClosedFirst, 0, 1, {"pause", "opening", "closed", "resume"}},
        {CloseOrder::ResumeFirst, 0, 1, {"pause", "opening", "resume", "closed"}},
        {CloseOrder::ResumeFirst, 3, 2, {"pause", "opening", "resume", "closed", "closed"}},
        {CloseOrder::ClosedFirst, 0, 0, {"pause", "opening", "resume"}},
    };
    for (const Case& c : cases) {
        SimulatedAdUnit u;
        u.loadLatency = 0;
        u.shownSeconds = 2;
        u.closeOrder = c.order;
        u.closedLagFrames = c.lag;
        u.closedEvents = c.closedEvents;
        net.setUnit("x", u);
        auto ad = MobileAds::createInterstitial("x");
        record(*ad);
        ad->loadAd({});
        h.step(2);
        // Drops the "loaded" event, and whatever the previous case left, so that the expected
        // lists start at the pause.
        timeline->seen.clear();
        ad->show();
        // No step lies between show() and this check, so the pause must happen inside the call.
        EXPECT_TRUE(App::isPaused());
        EXPECT_TRUE(net.isShowing());
        // 1.9 of the 2 seconds leaves the advert up, and another 0.2 passes its end. The extra lag
        // + 1 frames, 4 for a lag of 3, let the late "closed" events arrive.
        h.stepSeconds(1.9f);
        EXPECT_TRUE(App::isPaused());
        h.stepSeconds(0.2f);
        h.step(c.lag + 1);
        EXPECT_FALSE(App::isPaused());
        EXPECT_FALSE(net.isShowing());
        EXPECT_EQ(timeline->seen, c.expected);
        // Showing uses up the loaded advert; another show needs another loadAd.
        EXPECT_FALSE(ad->isLoaded());
        ad->destroy();
    }
}

TEST_F(SimulatedAdsTest, RewardedVideoIsSharedAndRewardsBeforeClosing) {
    auto r1 = MobileAds::rewardBasedVideo();
    auto r2 = MobileAds::rewardBasedVideo();
    EXPECT_EQ(r1, r2);
    record(*r1);
    // The unit id comes with the load, not at creation, because the rewarded video is one shared
    // object.
    r1->loadAd({}, "ca-app-pub-1/3");
    EXPECT_EQ(r1->adUnitId(), "ca-app-pub-1/3");
    h.stepSeconds(0.6f);
    ASSERT_TRUE(r1->isLoaded());
    r1->show();
    // Ends the advert by hand instead of waiting out its shown time; the reward still comes, ahead
    // of "closed".
    net.closeShowingAd();
    h.step(2);
    EXPECT_EQ(timeline->seen,
              (std::vector<std::string>{"loaded", "pause", "opening", "rewarded", "closed", "resume"}));
}

TEST_F(SimulatedAdsTest, ShowBeforeLoadIsIgnoredAndDoesNotPause) {
    LogCapture log;
    auto ad = MobileAds::createInterstitial("x");
    // No loadAd came first, so the call leaves only a log line: no pause and no counted show.
    ad->show();
    EXPECT_FALSE(App::isPaused());
    EXPECT_EQ(net.showCount(), 0);
    EXPECT_TRUE(log.contains("before it loaded"));
}

TEST(AnalyticsTest, RecordsEventsAsEscapedJsonLines) {
    Harness h;
    Analytics::logEvent("interstitial", "ad_network", "ad\"mob\n");
    Analytics::logEvent("quit", "x", "y");
    ASSERT_NE(Analytics::recorder(), nullptr);
    EXPECT_EQ(Analytics::recorder()->count("interstitial"), 1);
    // Read while the harness is still alive, so the line must have reached the file by now. The
    // newline inside the value has to be escaped, or getline would return only part of the record.
    std::ifstream in(h.dataDir() + "/analytics.jsonl");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, R"({"event":"interstitial","parameter":"ad_network","value":"ad\"mob\n"})");
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(SimulatedAdOverlayTest, CloseButtonEndsTheTestAdvert) {
    Harness h;
    SimulatedAdNetwork& net = *SimulatedAdNetwork::current();
    net.defaults().loadLatency = 0;
    // Thirty seconds is far longer than the few frames stepped here, so only the click can end the
    // advert.
    net.defaults().shownSeconds = 30;
    auto ad = MobileAds::createInterstitial("x");
    ad->loadAd({});
    h.step(2);
    ad->show();
    h.step(2);
    EXPECT_TRUE(net.isShowing());
    // Input has its origin bottom left, the GUI top left.
    h.click(Vector2(static_cast<float>(Screen::width()) - 40, static_cast<float>(Screen::height()) - 40));
    h.step(2);
    EXPECT_FALSE(net.isShowing());
    EXPECT_FALSE(App::isPaused());
}

// The strip's label (size and the long ad-unit id) is drawn whole inside the strip, on a wide
// screen and on a narrow portrait phone alike.
TEST(SimulatedAdOverlayTest, BannerLabelIsDrawnInsideItsStrip) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1080, 1920}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // A new harness for each size keeps banners and drawn quads of one screen out of the next.
        Harness harness;
        Screen::state().width = w;
        Screen::state().height = h;
        SimulatedAdNetwork::current()->defaults().loadLatency = 0;
        auto banner = MobileAds::createBanner("ca-mb-app-pub-0000000000000000/0000000004", AdSize::SmartBanner, AdPosition::Bottom);
        banner->loadAd({});
        banner->show();
        harness.step(3);
        // Empties the list after the banner has settled, so that the quads examined below come
        // from the single frame that follows.
        DrawList2D::current().clear();
        harness.step();
        const Rect strip = banner->screenRect();
        int glyphs = 0;
        for (const DrawQuad& q : DrawList2D::current().quads()) {
            // Letters are textured quads; plain ones, such as a background, have no texture and
            // don't count as glyphs.
            if (!q.texture) continue;
            ++glyphs;
            for (const Vector2& c : q.corners) {
                EXPECT_GE(c.x, strip.x - 0.5f);
                EXPECT_LE(c.x, strip.x + strip.width + 0.5f);
                EXPECT_GE(c.y, strip.y - 0.5f);
                EXPECT_LE(c.y, strip.y + strip.height + 0.5f);
            }
        }
        EXPECT_GT(glyphs, 40);  // the whole label, not a clipped few letters
    }
}

}  // namespace
}  // namespace cc

// The persistent ad object across scene loads, as the race level and the scene loader use it.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "framework/ads/AdxCodeChanger.h"
#include "framework/ads/VelmoraVideoAds.h"
#include "platform/engine/Scenes.h"

namespace cc::test {
namespace {

// Leaves its scene the way the race level does: ask for an ad, load the next scene on the answer.
struct LevelExit : Component {
    // The answer carries only a bool, so the scene to load has to be remembered here between the
    // request and the reply.
    int next = 0;
    int answers = 0;
    void onCreate() override { on(kVideoAdFinished, &LevelExit::finished); }
    void leave(int scene) {
        next = scene;
        // The ad object outlives the scenes and is therefore looked up by name. Passing this
        // object along tells it where to send the answer, which arrives as the message registered
        // in onCreate.
        SceneObject::find(kVideoAdsObjectName)->sendMessage("VelmoraShowVideoAd", Value(&sceneObject()), true);
    }
    void finished(bool) {
        ++answers;
        Scenes::load(next);
    }
};

TEST(VelmoraVideoAds, OneObjectWithItsPartsSurvivesSceneLoadsAndLevelsLeaveThroughIt) {
    Harness h;
    maker::MakerServer& s = localServer();
    s.clearFaults();
    s.clearRequests();
    s.setAnswer(contract::kVideoAdPriorityPath, "admobinterstitial,adxinterstitial");
    s.setAnswer(contract::kAdPlayedLogPath, "00");
    ServerSettings::get().useServer(s.httpsBaseUrl());
    WebRequest::setCaFile(s.caFile());
    std::vector<SceneEntry> scenes;
    for (int i = 0; i < 6; ++i)
        scenes.push_back({i, "scene" + std::to_string(i), [i] {
                              // The index is captured by value because the scene's builder runs
                              // later, when the loop variable is gone.
                              SceneObject::create("level" + std::to_string(i))->addComponent<LevelExit>();
                          }});
    Scenes::setBuildSettings(scenes);
    Scenes::load(3);
    h.step();
    SceneObject* g = SceneObject::create(kGlobalObjectName);
    // The globals are created after scene 3 has loaded and are kept across loads, as the ad object
    // needs them in the later scenes too.
    dontDestroyOnLoad(g);
    g->addComponent<GlobalVariables>()->global_app_name = "coconutcup";

    AdPlayer* p = createVelmoraVideoAds({.configure = [](AdPlayer& a) { a.adMobPublisherId = "ca-app-pub-1/1"; }});
    // A second call hands back the existing player instead of making another, so scenes may each
    // ask for it.
    EXPECT_EQ(createVelmoraVideoAds(), p);
    EXPECT_NE(p->getComponent<AdxCodeChanger>(), nullptr);
    EXPECT_NE(p->sceneObject().getComponentInChildren<velmoraInterstitial>(), nullptr);
    EXPECT_NE(p->sceneObject().getComponentInChildren<velmoraNoConnection>(), nullptr);
    SimulatedAdNetwork::current()->defaults().loadLatency = 0.1;
    SimulatedAdNetwork::current()->defaults().shownSeconds = 1;

    auto pump = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Requests travel over a real connection while frames are stepped by hand, so each
            // frame waits briefly for network activity; otherwise the frames could run out before
            // the answers arrive.
            if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(5);
            h.step();
        }
    };
    pump(60);
    ASSERT_TRUE(p->startupDone());
    // Scene 3 leaves to 4 and scene 4 to 5, which makes two shows and two answers in the totals
    // below.
    for (int level = 3; level < 5; ++level) {
        ASSERT_EQ(Scenes::activeScene().buildIndex, level);
        SceneObject::find("level" + std::to_string(level))->getComponent<LevelExit>()->leave(level + 1);
        // The loop ends as soon as the scene changes; after 600 frames it gives up, and the next
        // scene check then fails.
        for (int i = 0; i < 600 && Scenes::activeScene().buildIndex == level; ++i) pump(1);
        pump(60);  // the slots reload for the next level
    }
    EXPECT_EQ(Scenes::activeScene().buildIndex, 5);
    EXPECT_EQ(SimulatedAdNetwork::current()->showCount(), 2);
    EXPECT_EQ(SceneObject::findObjectsOfType<AdPlayer>().size(), 1u);
    EXPECT_EQ(p->answersSent(), 2);
}

TEST(VelmoraVideoAds, AnswerToASenderThatIsGoneIsSkipped) {
    AdsWorld w;
    AnswerLog& a = w.sender();
    w.pumpSeconds(1);
    w.request("VelmoraShowVideoAd", a);
    // The sender is destroyed while its request is still open, so the player must cope with a
    // receiver that no longer exists when the ad ends.
    destroyImmediate(&a.sceneObject());
    ASSERT_TRUE(w.runUntilIdle());
    // The answer is still counted as sent although nobody receives it, and the player returns to
    // idle as usual.
    EXPECT_EQ(w.player().answersSent(), 1);
    EXPECT_TRUE(w.idleAndRestored());
}

}  // namespace
}  // namespace cc::test

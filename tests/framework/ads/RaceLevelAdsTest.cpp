// The race levels leave through the ad service: the autopilot plays levels 1 to 3, "Next" is
// taken on each end screen, and from level 2 on the next level loads only on the answer of an
// ad shown by the simulated network.
#include <gtest/gtest.h>

#if defined(CC_HAS_CONTENT_AUTOPILOT) && defined(CC_HAS_CONTENT_BUILDSETTINGS)
#include "AdsWorld.h"
#include "content/Autopilot.h"
#include "content/BuildSettings.h"
#include "framework/ads/VelmoraVideoAds.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "platform/engine/Scenes.h"

namespace cc::test {
namespace {

TEST(RaceLevelAds, LevelsOneToThreeChainThroughTheAdService) {
    Harness h;
    maker::MakerServer& s = localServer();
    s.clearFaults();
    s.setAnswer(contract::kVideoAdPriorityPath, "admobinterstitial,adxinterstitial");
    s.setAnswer(contract::kAdPlayedLogPath, "00");
    ServerSettings::get().useServer(s.httpsBaseUrl());
    WebRequest::setCaFile(s.caFile());
    content::installBuildSettings();
    SceneObject* g = SceneObject::create(kGlobalObjectName);
    dontDestroyOnLoad(g);
    g->addComponent<GlobalVariables>()->global_app_name = "coconutcup";
    AdPlayer* player = createVelmoraVideoAds();
    SimulatedAdNetwork& net = *SimulatedAdNetwork::current();
    net.defaults().loadLatency = 0.1;
    net.defaults().shownSeconds = 2;
    ASSERT_TRUE(content::installAutopilot(true, false, 3));
    ASSERT_TRUE(Scenes::load(3));
    auto pump = [&] {
        if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(2);
        h.step();
    };
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        game::DaveDevudiLevelControl* control = nullptr;
        for (int i = 0; i < 60 * 600 && !(control && control->GameIsOver); ++i) {
            pump();
            control = SceneObject::findObjectOfType<game::DaveDevudiLevelControl>();
        }
        ASSERT_TRUE(control && control->GameIsOver);
        ASSERT_EQ(control->LevelID, level);
        int shownBefore = net.showCount();
        int answersBefore = player->answersSent();
        control->LoadNextLevel();  // the end screen's "Next"
        const int next = level + 3;
        for (int i = 0; i < 60 * 60 && Scenes::activeScene().buildIndex != next; ++i) pump();
        ASSERT_EQ(Scenes::activeScene().buildIndex, next);
        EXPECT_EQ(net.showCount(), shownBefore + (level == 1 ? 0 : 1));
        EXPECT_EQ(player->answersSent(), answersBefore + (level == 1 ? 0 : 1));
    }
    EXPECT_FALSE(App::isPaused());
    EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace cc::test
#endif

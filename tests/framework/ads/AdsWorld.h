#pragma once
// A small app around the ad player for tests: the global object, "VelmoraVideoAds" with its two
// own interstitials, stand-ins for the banner manager and the quit menu, answer receivers, the
// simulated ad network and the local maker server over loopback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/AdPlayer.h"
#include "framework/core/ServerSettings.h"
#include "platform/net/WebRequest.h"
#include "platform/audio/AudioListener.h"
#include "framework/ads/velmoraInterstitial.h"
#include "framework/ads/velmoraNoConnection.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "platform/engine/Harness.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tools/makerserver/MakerServer.h"

namespace cc {
class VelmoraAdsManager;
}

namespace cc::test {

// Stand-in for the banner manager: counts hides and shows.
struct VelmoraAdsManager : Component {
    bool bannersShown = true;
    int deactivations = 0;
    int activations = 0;
    void onCreate() override {
        on("deactivateAds", &VelmoraAdsManager::deactivateAds);
        on("activateAds", &VelmoraAdsManager::activateAds);
    }
    void deactivateAds() {
        bannersShown = false;
        ++deactivations;
    }
    void activateAds() {
        bannersShown = true;
        ++activations;
    }
};

// Stand-in for the quit menu: the flag the player sets before hiding it.
struct quitMenu : Component {
    bool doNotShowResume = false;
    void onCreate() override { on("doNotShowResume", &quitMenu::setDoNotShowResume); }
    void setDoNotShowResume(bool v) { doNotShowResume = v; }
};

// Collects every "VelmoraVideoAdFinished" its object receives.
struct AnswerLog : Component {
    std::vector<bool> answers;
    std::function<void(AnswerLog&, bool)> onAnswer;  // told of every answer as it arrives
    void onCreate() override { on(kVideoAdFinished, &AnswerLog::finished); }
    void finished(bool value) {
        answers.push_back(value);
        if (onAnswer) onAnswer(*this, value);
    }
};

maker::MakerServer& localServer();

struct WorldOptions {
    std::string startupList = "admobinterstitial,adxinterstitial,velmorainterstitial";
    std::string requestList = "admobinterstitial,adxinterstitial,velmorainterstitial";
    std::string playedLogAnswer = "00";  // no wait after an ad
    bool ageVerification = false;
    int birthYear = 0;
    bool familyApp = false;
    bool premiumApp = false;
    bool childDirected = false;
    std::string buildId = "com.velmora.coconutcup";
    std::string devicePreset = "desktop";
    bool offline = false;
    bool plainHttp = false;  // the ad server is the local server's plain HTTP listener
    bool addOfflineInterstitial = true;
    uint64_t seed = 1;
    // Hand over at once instead of after the player's start-up (requests may race it).
    bool skipStartup = false;
    // The house interstitial asks the local server for its ad; otherwise the server has none
    // to offer and tests make one ready with houseAdReady().
    bool houseFromServer = false;
    // The real banner manager and its providers instead of the stand-in.
    bool realBanners = false;
    // Editor settings of the player, applied before its start-up.
    std::function<void(AdPlayer&)> configure;
    // Faults and answers of the server for the start-up, applied after the defaults above.
    std::function<void(maker::MakerServer&)> serverSetup;
};

class AdsWorld {
public:
    explicit AdsWorld(WorldOptions o = {});
    ~AdsWorld();

    Harness& harness() { return *h_; }
    AdPlayer& player() { return *player_; }
    SimulatedAdNetwork& network() { return *net_; }
    maker::MakerServer& server() { return localServer(); }
    velmoraInterstitial& house() { return *house_; }
    VelmoraAdsManager& banners() { return *banners_; }
    // The real banner manager (realBanners), else nullptr.
    cc::VelmoraAdsManager* realBanners() { return realBanners_; }
    SceneObject& quitMenuObject() { return *quitMenu_; }
    SceneObject& quitController() { return *quitController_; }
    GlobalVariables& global() { return *global_; }

    // A new sender object with an answer log.
    AnswerLog& sender(const std::string& name = "sender");
    // The house interstitial holds a loaded ad of this name (with a small picture).
    void houseAdReady(const std::string& name);
    void request(const std::string& message, AnswerLog& from);

    // Frames, pacing them by the loopback traffic so time-outs measure server time, not loops.
    void pump(int frames);
    void pumpSeconds(float seconds);
    // Runs until the player is idle (no request, no ad on screen) or `maxSeconds` have passed.
    bool runUntilIdle(float maxSeconds = 60);
    bool runUntilStarted(float maxSeconds = 30);
    void setOnline(bool online);
    // Moves real time on (the clocks read it at the next frame, which this runs).
    void jump(double seconds);

    size_t requestsTo(const char* path) { return server().requestsTo(path).size(); }
    // Idle with everything restored: banners, quit menu, quit controller, audio, app resumed.
    ::testing::AssertionResult idleAndRestored();

private:
    std::unique_ptr<Harness> h_;
    AdPlayer* player_ = nullptr;
    SimulatedAdNetwork* net_ = nullptr;
    velmoraInterstitial* house_ = nullptr;
    VelmoraAdsManager* banners_ = nullptr;
    cc::VelmoraAdsManager* realBanners_ = nullptr;
    SceneObject* quitMenu_ = nullptr;
    SceneObject* quitController_ = nullptr;
    GlobalVariables* global_ = nullptr;
    int senders_ = 0;
};

}  // namespace cc::test

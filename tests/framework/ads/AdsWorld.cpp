/*
 * Builds a complete small app around the ad player and drives it frame by frame against a local
 * server and a simulated ad network. The constructor resets the shared server, fills in the global
 * settings, creates the player with its surroundings and normally runs the start-up before handing
 * over. Tests then send messages through request, move time with the pump and jump functions, and
 * read the results from answer logs and the server's record. Since one server serves successive
 * worlds, faults and answers for a test must be set after the reset, through serverSetup or once
 * the world is built.
 */
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "framework/ads/BannerSetup.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/ads/VelmoraVideoAds.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMNetwork.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture2D.h"

namespace cc::test {

// The server is started on first use, shared by the whole test process and deliberately never
// deleted. A failed start is reported as a test failure, but the object is still returned.
maker::MakerServer& localServer() {
    static maker::MakerServer* server = [] {
        auto* s = new maker::MakerServer();
        if (!s->start()) ADD_FAILURE() << "the local maker server did not start";
        return s;
    }();
    return *server;
}

AdsWorld::AdsWorld(WorldOptions o) {
    EngineConfig config;
    config.devicePreset = o.devicePreset;
    config.seed = o.seed;
    // The harness comes first because the scene objects and the simulated network below belong to
    // the engine it sets up.
    h_ = std::make_unique<Harness>(config);
    maker::MakerServer& s = localServer();
    // An earlier world may have left faults, answers and recorded requests behind. Without this
    // reset they would leak into the counts of the next test.
    s.clearFaults();
    s.clearAnswers();
    s.clearRequests();
    s.setAnswer(contract::kVideoAdPriorityPath, o.startupList);
    s.setAnswer(contract::kAdPlayedLogPath, o.playedLogAnswer);
    if (!o.houseFromServer) s.setFault(contract::kInterstitialPath, maker::Fault::textBody(""));
    // Runs after the defaults so that a test can replace them, and before the first frame so that
    // the start-up already meets its faults.
    if (o.serverSetup) o.serverSetup(s);
    ServerSettings::get().useServer(o.plainHttp ? s.httpBaseUrl() : s.httpsBaseUrl());
    ServerSettings::get().oldTlsHost = urlAuthority(s.httpsAltBaseUrl());
    WebRequest::setCaFile(s.caFile());
    if (o.offline) setOnline(false);

    net_ = SimulatedAdNetwork::current();
    // Short times keep tests quick: an ad loads in 0.1 s and stays on screen for one second unless
    // a test sets up the unit differently.
    net_->defaults().loadLatency = 0.1;
    net_->defaults().shownSeconds = 1.0;

    SceneObject* g = SceneObject::create(kGlobalObjectName);
    global_ = g->addComponent<GlobalVariables>();
    dontDestroyOnLoad(g);
    global_->global_app_name = "coconutcup";
    // The query holds two awkward pairs on purpose, one without a name and one with a second
    // equals sign, to exercise how it is split into form fields.
    global_->global_app_query = "app=coconutcup&own_apps=jellyjump&=dropped&dev=abc=def";
    global_->global_app_build_id = o.buildId;
    global_->ageVerification = o.ageVerification;
    global_->ageVerifYear = o.birthYear;
    global_->familyApp = o.familyApp;
    global_->premiumApp = o.premiumApp;
    global_->TagForChildDirectedTreatment = o.childDirected;

    SceneObject* ads = SceneObject::create("ads");
    player_ = ads->addComponent<AdPlayer>();
    player_->adOrder = {"admobinterstitial"};
    // Runs after the default order is set and before the first step, so a test's settings win and
    // the start-up sees them.
    if (o.configure) o.configure(*player_);
    house_ = SceneObject::create("velmoraInterstitial", ads)->addComponent<velmoraInterstitial>();
    if (o.addOfflineInterstitial)
        buildOfflineCanvas(*SceneObject::create("velmoraNoConnection", ads)->addComponent<velmoraNoConnection>());

    // Just one of the two banner pointers is set and the other stays null, so banners() may be
    // used only without realBanners.
    if (o.realBanners) realBanners_ = createVelmoraAdsManager();
    else banners_ = SceneObject::create("VelmoraAdsManager")->addComponent<VelmoraAdsManager>();
    quitMenu_ = SceneObject::create("Quit Menu");
    quitMenu_->addComponent<quitMenu>();
    quitController_ = SceneObject::create("QuitController");

    // Start-up: the start-up list, then the per-request list for everything after.
    h_->step(1);
    // Without the wait for start-up the per-request list is put in place after one frame, so a
    // start-up request still on its way may be given that list.
    if (o.skipStartup) {
        s.setAnswer(contract::kVideoAdPriorityPath, o.requestList);
    } else if (!o.ageVerification || o.birthYear != 0) {
        // With age verification on and no birth year this branch is skipped, and the server keeps
        // answering with the start-up list. The loop is bounded so that a stalled start-up cannot
        // hang the test.
        for (int i = 0; i < 2000 && !player_->startupDone(); ++i) pump(1);
        s.setAnswer(contract::kVideoAdPriorityPath, o.requestList);
        // The house interstitial's first ad choice, so that tests start from its outcome.
        for (int i = 0; i < 600 && (house_->fetching() || (house_->interstitialActive && !house_->started)); ++i) pump(1);
    }
}

AdsWorld::~AdsWorld() = default;

AnswerLog& AdsWorld::sender(const std::string& name) {
    // The running number keeps object names distinct: two calls with the default name give
    // "sender1" and "sender2".
    return *SceneObject::create(name + std::to_string(++senders_))->addComponent<AnswerLog>();
}

void AdsWorld::houseAdReady(const std::string& name) {
    auto picture = std::make_shared<Texture2D>(24, 40);
    house_->ImagePortrait = picture;
    house_->ImageLandscape = picture;
    house_->isReady = name;
}

// The sender's object travels as the message value, which tells the player whom to answer. The
// player's object must exist under its shared name, as the lookup result is used directly.
void AdsWorld::request(const std::string& message, AnswerLog& from) {
    SceneObject::find(kVideoAdsObjectName)->sendMessage(message, Value(&from.sceneObject()), true);
}

void AdsWorld::pump(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Frames run far faster than real time. Waiting for traffic while a request is open keeps
        // simulated time-outs from expiring before the local server could reply.
        if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(5);
        h_->step();
    }
}

void AdsWorld::pumpSeconds(float seconds) {
    // Adding one half rounds to the nearest frame: at 1/60 s per frame, 0.3 s gives 18.5, which is
    // cut to 18.
    pump(static_cast<int>(seconds / static_cast<float>(h_->engine().config().frameTime) + 0.5f));
}

// The state is checked before each frame, so an idle player returns true without time passing. The
// limit is counted at 60 frames per second, so 30 seconds are 1800 frames.
bool AdsWorld::runUntilIdle(float maxSeconds) {
    int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (!player_->showingAd && !player_->adStarted && !net_->isShowing() && WebRequest::activeCount() == 0 &&
            !App::isPaused())
            return true;
        pump(1);
    }
    return false;
}

bool AdsWorld::runUntilStarted(float maxSeconds) {
    int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames && !player_->adStarted; ++i) pump(1);
    return player_->adStarted;
}

// The clock leaps without running the frames in between. The single frame afterwards lets the
// player see the new time, which makes long waits cheap to test.
void AdsWorld::jump(double seconds) {
    h_->advanceRealTime(seconds);
    pump(1);
}

void AdsWorld::setOnline(bool online) {
    h_->setReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
    // The cached check asks the platform again at once.
    VMNetwork::VMNetworkTimeRecheck() = 0;
}

::testing::AssertionResult AdsWorld::idleAndRestored() {
    // The quit menu and quit controller come back 0.3 s after the ad.
    pumpSeconds(0.5f);
    // Problems are collected instead of stopping at the first, so one failure message names them
    // together. The check itself moves time on, by half a second and by up to 300 more frames with
    // real banners.
    std::string bad;
    if (player_->showingAd) bad += " showingAd";
    if (player_->adStarted) bad += " adStarted";
    if (player_->showTheAd) bad += " showTheAd";
    if (player_->loadingActivated) bad += " loadingActivated";
    if (banners_ && !banners_->bannersShown) bad += " banners-hidden";
    // While the real manager is pausing after failed loads, no banner can be expected, so the
    // check is left out.
    if (realBanners_ && !realBanners_->waitingAfterFailures()) {
        // The banner comes back once its provider has delivered again.
        for (int i = 0; i < 300 && !realBanners_->shownBanner(); ++i) pump(1);
        if (!realBanners_->shownBanner()) bad += " no-banner-after-the-ad";
    }
    if (!quitMenu_->activeSelf()) bad += " quit-menu-hidden";
    if (!quitController_->activeSelf()) bad += " quit-controller-hidden";
    if (AudioListener::pause()) bad += " audio-paused";
    if (App::isPaused()) bad += " app-paused";
    if (net_->isShowing()) bad += " ad-on-screen";
    if (bad.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not idle:" << bad;
}

}  // namespace cc::test

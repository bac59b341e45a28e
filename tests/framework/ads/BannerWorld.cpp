/*
 * Builds a small running app around the banner manager and steps it frame by frame for the tests.
 * The constructor starts the engine, clears the shared local server and points the app at it, then
 * creates the global object and, last, the manager. Tests set up ad units next and then step with
 * frames() or seconds(). Results can be read from two sides: the simulated network's log and view,
 * and the manager's own record of what is on screen.
 */
#include "BannerWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AdsWorld.h"
#include "framework/ads/BannerSetup.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMNetwork.h"
#include "framework/core/VMSave.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/net/WebRequest.h"

namespace cc::test {

BannerWorld::BannerWorld(BannerWorldOptions o) {
    EngineConfig config;
    config.devicePreset = o.devicePreset;
    h_ = std::make_unique<Harness>(config);
    maker::MakerServer& s = localServer();
    // The server outlives a single world, so faults, prepared answers and logged requests of an
    // earlier one must go, or they would disturb the request counts.
    s.clearFaults();
    s.clearAnswers();
    s.clearRequests();
    ServerSettings::get().useServer(s.httpsBaseUrl());
    ServerSettings::get().oldTlsHost = urlAuthority(s.httpsAltBaseUrl());
    WebRequest::setCaFile(s.caFile());
    // The hook holds its own share of the list, so a call made after this world is gone still
    // writes to live memory.
    App::setOpenUrlHook([opened = opened_](const std::string& url) { opened->push_back(url); });
    net_ = SimulatedAdNetwork::current();
    net_->defaults().loadLatency = o.loadLatency;
    if (o.globalObject) {
        SceneObject* g = SceneObject::create(kGlobalObjectName);
        global_ = g->addComponent<GlobalVariables>();
        // Tests load scenes while they use this world; without this the object would go with the
        // old scene and global_ would dangle.
        dontDestroyOnLoad(g);
        global_->global_app_name = "coconutcup";
        global_->global_app_query = "app=coconutcup&dev=abc";
        global_->ageVerification = o.ageVerification;
        global_->ageVerifYear = o.birthYear;
        global_->familyApp = o.familyApp;
        global_->TagForChildDirectedTreatment = o.childDirected;
    }
    manager_ = createVelmoraAdsManager();
}

BannerWorld::~BannerWorld() = default;

maker::MakerServer& BannerWorld::server() { return localServer(); }

void BannerWorld::frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(5);
        h_->step();
    }
}

void BannerWorld::seconds(float s) {
    // Adding 0.5 rounds to the nearest frame: at a frame time of 0.02 s, 1.5 s gives 75 frames
    // even if the division lands just below 75.
    frames(static_cast<int>(s / static_cast<float>(h_->engine().config().frameTime) + 0.5f));
}

void BannerWorld::setOnline(bool online) {
    h_->setReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
    VMNetwork::VMNetworkTimeRecheck() = 0;  // the cached check asks the platform again at once
}

// The harness counts y from the bottom, so on a screen 720 pixels high GUI y 700 becomes 20.
void BannerWorld::tapAt(Vector2 p) { h_->tap(Vector2(p.x, static_cast<float>(Screen::height()) - p.y)); }

std::vector<std::string> BannerWorld::cachedBannerPictures() const {
    std::vector<std::string> out;
    std::string folder = VMSave::createdirectories("banner");
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    return out;
}

VelmoraAdxAdapter& BannerWorld::adx() { return *static_cast<VelmoraAdxAdapter*>(manager_->adx()); }
VelmoraAdMobAndroidIOSAdapter& BannerWorld::admob() {
    return *static_cast<VelmoraAdMobAndroidIOSAdapter*>(manager_->admob());
}

void BannerWorld::neverFills(const std::string& adUnitId) {
    // Changes a copy and writes it back, so the unit's other settings, such as its latency, stay
    // as they were.
    SimulatedAdUnit u = net_->unit(adUnitId);
    u.fillRate = 0;
    net_->setUnit(adUnitId, u);
}

void BannerWorld::setLatency(const std::string& adUnitId, double seconds) {
    SimulatedAdUnit u = net_->unit(adUnitId);
    u.loadLatency = seconds;
    net_->setUnit(adUnitId, u);
}

std::vector<std::string> BannerWorld::bannerLoads() const {
    std::vector<std::string> out;
    for (const SimulatedLoad& l : net_->loads())
        if (l.format == "banner") out.push_back(l.adUnitId);
    return out;
}

std::string BannerWorld::shown() const {
    auto b = manager_->shownBanner();
    return b ? b->provider : std::string();
}

}  // namespace cc::test

#include "BannerWorld.h"

#include "framework/ads/BannerSetup.h"
#include "platform/engine/SceneObject.h"

namespace cc::test {

BannerWorld::BannerWorld(BannerWorldOptions o) {
    EngineConfig config;
    config.devicePreset = o.devicePreset;
    h_ = std::make_unique<Harness>(config);
    net_ = SimulatedAdNetwork::current();
    net_->defaults().loadLatency = o.loadLatency;
    if (o.globalObject) {
        SceneObject* g = SceneObject::create(kGlobalObjectName);
        global_ = g->addComponent<GlobalVariables>();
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

VelmoraAdxAdapter& BannerWorld::adx() { return *static_cast<VelmoraAdxAdapter*>(manager_->adx()); }
VelmoraAdMobAndroidIOSAdapter& BannerWorld::admob() {
    return *static_cast<VelmoraAdMobAndroidIOSAdapter*>(manager_->admob());
}

void BannerWorld::neverFills(const std::string& adUnitId) {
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

#pragma once
// A small app around the banner manager for tests: the global object, "VelmoraAdsManager" with
// its providers, the simulated ad network and (for the house banner) the local maker server.
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/BannerNetworkAdapter.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/Harness.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cc::test {

struct BannerWorldOptions {
    std::string devicePreset = "phone";  // a plug-in platform
    bool ageVerification = false;
    int birthYear = 0;
    bool familyApp = false;
    bool childDirected = false;
    bool globalObject = true;
    double loadLatency = 0.1;
};

// No frame has run when the constructor returns: set the network up, then step.
class BannerWorld {
public:
    explicit BannerWorld(BannerWorldOptions o = {});
    ~BannerWorld();

    Harness& harness() { return *h_; }
    VelmoraAdsManager& manager() { return *manager_; }
    SimulatedAdNetwork& network() { return *net_; }
    GlobalVariables* global() { return global_; }
    VelmoraAdxAdapter& adx();
    VelmoraAdMobAndroidIOSAdapter& admob();

    // No banner of this ad unit fills (every load fails).
    void neverFills(const std::string& adUnitId);
    void setLatency(const std::string& adUnitId, double seconds);
    // Banner loads the network received, by ad unit, in order.
    std::vector<std::string> bannerLoads() const;
    // The child object name of the provider whose banner is on screen, "" for none.
    std::string shown() const;
    // Simulated banners visible on screen (the network's own view of it).
    size_t visibleNetworkBanners() const { return net_->visibleBanners().size(); }

    void frames(int n) { h_->step(n); }
    void seconds(float s) { h_->stepSeconds(s); }

private:
    std::unique_ptr<Harness> h_;
    VelmoraAdsManager* manager_ = nullptr;
    SimulatedAdNetwork* net_ = nullptr;
    GlobalVariables* global_ = nullptr;
};

}  // namespace cc::test

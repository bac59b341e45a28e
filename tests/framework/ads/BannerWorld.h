#pragma once
// A small app around the banner manager for tests: the global object, "VelmoraAdsManager" with
// its providers, the simulated ad network and, for the house banner, the local maker server
// over loopback (shared with the ad player's tests; its requests and faults are cleared here).
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/BannerNetworkAdapter.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/Harness.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tools/makerserver/MakerServer.h"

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
    maker::MakerServer& server();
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

    // Frames, paced by the loopback traffic so time-outs measure server time, not loops.
    void frames(int n);
    void seconds(float s);
    void setOnline(bool online);
    // Taps the screen at a point given in GUI pixels (top-left origin).
    void tapAt(Vector2 guiPoint);
    // Links the app asked the system to open.
    const std::vector<std::string>& openedLinks() const { return *opened_; }
    // The files in the house banner's picture cache.
    std::vector<std::string> cachedBannerPictures() const;

private:
    std::unique_ptr<Harness> h_;
    VelmoraAdsManager* manager_ = nullptr;
    SimulatedAdNetwork* net_ = nullptr;
    GlobalVariables* global_ = nullptr;
    std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace cc::test

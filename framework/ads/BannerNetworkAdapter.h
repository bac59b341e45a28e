#pragma once
// The banner adapters on the mobile-ads service (AdMob and Adx share one plug-in and one
// behaviour; they differ in their ids, test modes, marker text and the Adx background strip).
// The manager selects one; the adapter makes a banner view at its edge, loads a targeted
// request into it, reports "adOK" only while a loaded banner is on screen, rebuilds the view
// after a rotation, a scene load or a change of edge, and hides a banner that finishes loading
// after the manager has moved on to another provider.
//
// A replaced view is destroyed, so nothing of it stays on screen and no late event of it is
// delivered; events of any view other than the current one are ignored as well.
#include <memory>
#include <string>

#include "framework/ads/BannerProvider.h"
#include "platform/services/MobileAds.h"

namespace cc {

class Texture2D;
class VelmoraAdsManager;

class BannerNetworkAdapter : public BannerProvider {
public:
    BannerNetworkAdapter() = default;
    BannerNetworkAdapter(const BannerNetworkAdapter& other);

    AdPosition placement = AdPosition::Bottom;
    AdSize bannerFormat = AdSize::SmartBanner;
    std::shared_ptr<BannerView> bannerView;
    bool _bannerCreated = false;
    bool error = false;
    bool adOK = false;
    bool adLoaded = false;
    std::string myOrientation;
    std::string previousOrientation;
    bool levelWasLoaded = false;

    void createBanner();
    void ShowAd() override;
    void RemoveAd() override;
    void RefreshAd() override;
    std::string CheckAd() override;
    void SetPosition(const std::string& position) override;

    // Whether the loaded banner is on screen now (what a player sees).
    bool bannerOnScreen() const;
    std::optional<Rect> bannerOnScreenRect() const override;
    // The full-width banner of the plug-in's size at that edge, and what the adapter draws with it.
    std::optional<Rect> footprintAt(bool top) const override;

    void onEnable() override;
    void onGui() override;
    void onAppQuit() override;

protected:
    // The ad-unit id for the next banner view.
    virtual std::string chooseAdUnitId() = 0;
    virtual AdRequest buildRequest() const = 0;
    // "admob" or "adx": what the manager is told when a banner has loaded.
    virtual const char* systemName() const = 0;
    virtual const char* markerText() const = 0;
    virtual bool refreshLoadsFirst() const { return false; }
    virtual void drawAfterMarker() {}
    // What the adapter draws itself in the banner strip at that edge, beside the plug-in's view.
    virtual std::optional<Rect> ownStripAt(bool /*top*/) const { return std::nullopt; }
    virtual bool logs() const = 0;
    void log(const std::string& line) const;

private:
    void handle(const std::shared_ptr<BannerView>& view, const AdEvent& e);
    void dropView();
    void rebuild();
    static bool pluginPlatform();
    VelmoraAdsManager* manager() const;
};

class VelmoraAdMobAndroidIOSAdapter : public BannerNetworkAdapter {
public:
    std::string adMobPublisherId;
    std::string adMobPublisherIdAmazon;
    std::string adMobPublisherIdSamsung;
    std::string adMobPublisherIdHuawei;
    bool testAdMob = false;
    bool printDebugs = false;

    static constexpr const char* kDefaultId = "ca-app-pub-0000000000000000/0000000003";
    static constexpr const char* kDefaultAmazonId = "ca-app-pub-0000000000000000/0000000013";
    static constexpr const char* kDefaultSamsungId = "ca-app-pub-0000000000000000/0000000023";
    static constexpr const char* kDefaultHuaweiId = "ca-app-pub-0000000000000000/0000000033";
    static constexpr const char* kTestDevice = "SIMULATOR";

    void onStart() override;

protected:
    std::string chooseAdUnitId() override;
    AdRequest buildRequest() const override;
    const char* systemName() const override { return "admob"; }
    const char* markerText() const override { return "mda"; }
    bool logs() const override { return printDebugs; }
};

class VelmoraAdxAdapter : public BannerNetworkAdapter {
public:
    std::string adxPublisherId;
    bool testAdx = false;
    std::shared_ptr<Texture2D> background;
    bool printDebug = false;

    static constexpr const char* kDefaultId = "ca-mb-app-pub-0000000000000000/0000000004";
    static constexpr const char* kTestId = "ca-mb-app-pub-0000000000000000/0000000008";

    void onStart() override;

protected:
    std::string chooseAdUnitId() override { return adxPublisherId; }
    AdRequest buildRequest() const override;
    const char* systemName() const override { return "adx"; }
    const char* markerText() const override { return "xda"; }
    bool refreshLoadsFirst() const override { return true; }
    void drawAfterMarker() override;
    std::optional<Rect> ownStripAt(bool top) const override;
    bool logs() const override { return printDebug; }
};

}  // namespace cc

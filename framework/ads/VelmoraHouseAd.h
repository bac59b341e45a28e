#pragma once
// The offline banner: one of the app's built-in banner pictures, picked at random, shown while
// the device has no connection; a tap opens the advertised app's Google Play page. Picture i
// advertises the app of package id i; pictures without a package id are never picked, and an
// empty list shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/BannerProvider.h"
#include "platform/ui/GUIStyle.h"

namespace cc {

class Texture2D;

class VelmoraHouseAd : public BannerProvider {
public:
    // --- editor settings ---
    std::vector<std::shared_ptr<Texture2D>> bannerAndroid;
    std::vector<std::string> bannerAndroidLink;
    int placement = 7;  // 0..8: LeftTop, MiddleTop, RightTop, ..., MiddleBottom, RightBottom
    float bannerWidth = 320, bannerHeight = 50;
    bool SimulatePhoneInEditor = true;
    ui::GUIStyle myGuiStyle;
    bool testBannerOnStart = false;
    bool debug = false, printDebugLog = false, printDebugStreamer = false;

    // --- runtime ---
    std::vector<std::shared_ptr<Texture2D>> houseAdBanner;
    std::vector<std::string> houseAdBannerLink;
    std::shared_ptr<Texture2D> singleHouseAdBanner;
    std::string singleHouseAdBannerLink;
    bool showHouseAdBanner = false;
    float sWidth = 0, sHeigth = 0, myProportion = 1;
    Rect rectBanner;

    static constexpr int kDepth = -90000000;
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

    void createBanner();
    void ShowAd() override { createBanner(); }
    void RefreshAd() override { createBanner(); }
    void RemoveAd() override { showHouseAdBanner = false; }
    std::string CheckAd() override { return showHouseAdBanner ? bannerstatus::kOK : bannerstatus::kNotOK; }
    void SetPosition(const std::string& position) override;
    std::optional<Rect> bannerOnScreenRect() const override;
    // Any of the pickable pictures may come up: the room they need together.
    std::optional<Rect> footprintAt(bool top) const override;

    void onCreate() override;
    void onStart() override;
    void onGui() override;

private:
    void pick();
    void layout();
    void log(const std::string& line) const;
    int pickable() const;
};

}  // namespace cc

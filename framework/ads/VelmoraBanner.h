#pragma once
// The house banner: a banner picture chosen by the maker's Android ad server, drawn by the app
// on a black strip across the screen, placed by the nine anchors and the screen-size rule; a
// tap asks the server for the advertised app's address and opens it.
//
// The server answers the banner request with a redirect to the picture. Pictures are kept in
// the media cache under their (safe) file name, so a picture already on the device is not
// downloaded again; a picture is only kept once it has decoded. The click-through answer is
// read as a link (market:, http:, https: only) and is never followed with the common query.
// Status "adOK" means the banner is on screen.
#include <memory>
#include <string>

#include "framework/ads/BannerProvider.h"
#include "framework/core/ScreenSizeRule.h"
#include "platform/core/Ref.h"
#include "platform/ui/GUIStyle.h"

namespace cc {

class Texture2D;
class GlobalVariables;

class VelmoraBanner : public BannerProvider {
public:
    VelmoraBanner();
    VelmoraBanner(const VelmoraBanner& other);

    // --- editor settings ---
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = true, RightBottom = false;
    float marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float bannerSizeWidth = 320, bannerSizeHeight = 50;
    bool SimulatePhoneInEditor = true;
    int setToFront = -1000000;
    ui::GUIStyle myGuiStyle;
    bool printDebug = false;
    bool showTestGUIButtons = false;

    // --- runtime ---
    std::string myBannerUrlAndroid, myRedirectURLAndroid;  // empty: the Android ad server's paths
    std::string myBannerUrl, myRedirectURL;
    std::shared_ptr<Texture2D> tempImage;
    std::string myPictureName;
    int imageWidth = 0, imageHeight = 0;
    bool bannerCreated = false;
    bool showBanner = false;
    bool bannerShowed = false;
    bool loadingStatus = false;
    bool error = false;
    bool adOK = false;
    bool premiumApp = false;
    Ref<GlobalVariables> premiumCheck;
    float sWidth = 0, sHeigth = 0, placingx = 0, placingy = 0, myProportion = 1, adX = 0, adY = 0;
    Rect rectBanner;

    // Limits on what the server may send.
    static constexpr int kMaxPictureSide = 4096;

    void createBanner();
    void ShowAd() override;
    void RefreshAd() override;
    void RemoveAd() override;
    std::string CheckAd() override;
    void SetPosition(const std::string& position) override;
    std::optional<Rect> bannerOnScreenRect() const override;
    std::optional<Rect> footprintAt(bool top) const override;

    // The click-through (also run by a tap on the banner).
    void openClickThrough();

    void onStart() override;
    void onGui() override;

private:
    Routine download(int serial);
    Routine clickThrough(std::string name);
    void layout();
    AnchorFlags anchors() const;
    ScreenMargins margins() const { return {marginOverall, marginLeft, marginRight, marginTop, marginBottom}; }
    void setAnchors(const AnchorFlags& f);
    void log(const std::string& line) const;
    int downloadSerial_ = 0;
};

}  // namespace cc

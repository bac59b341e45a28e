#pragma once
// The house interstitial on a child of "VelmoraVideoAds": a full-screen picture advertising
// another app of the maker, chosen by the maker's Android ad server, kept on the device once
// downloaded, opened with a spinning zoom-in, closed with its close button or the back key; a
// tap on the picture opens the advertised app's store page through a server redirect.
//
// Two-phase contract with the orchestrator: it is ready when `isReady` names an ad whose
// picture is loaded; showVmInterstitial() takes that name into `myRedirectFilename` and puts
// it on screen; closing reports back through AdPlayer::VelmoraInterstitial().
//
// Server-given ad names go through safeFileName before they touch the media cache, pictures
// are decoded before they are kept, and a picture missing for the current orientation falls
// back to the other one (a show without any picture ends at once, so the request is answered).
// The click-through answer is read as a link and opened; the common query is never posted to a
// host the server names (pictures from other hosts are fetched without it).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/ui/GUIStyle.h"

namespace cc {

class AdPlayer;
class Texture2D;

class velmoraInterstitial : public Component {
public:
    velmoraInterstitial();
    velmoraInterstitial(const velmoraInterstitial& other);

    bool interstitialActive = false;
    std::string isReady;
    std::string myRedirectFilename;
    bool autoRotateScreenOrientation = false;
    int setToFront = -999995;
    ui::GUIStyle myGuiStyle;
    bool debugMessages = false;
    std::shared_ptr<Texture2D> ImagePortrait;
    std::shared_ptr<Texture2D> ImageLandscape;
    std::string orientation;  // "Landscape", "Portrait" or "Autorotate"
    bool readyToShow = false;
    bool started = false;
    float sizeInterstitial = 1000;
    float rotAngle = 0;
    float savedTime = 0;
    float myProportion = 1;
    std::vector<Ref<Component>> grObjects;
    std::string myInterstitialUrl;
    std::string myRedirectURL;
    bool premiumApp = false;

    static constexpr float kAnimationStepSeconds = 0.03f;
    static constexpr int kMaxPictureSide = 4096;

    // First phase of the orchestrator's show: only with a ready ad.
    void showVmInterstitial();
    // The user closed the ad on screen: input back on, the next ad fetched, back to the
    // orchestrator.
    void closeInterstitial();
    void startClickThrough();

    // Where a player can see and press what is on screen (GUI pixels, top-left origin).
    bool animationDone() const { return readyToShow && sizeInterstitial <= 1; }
    Rect closeButtonRect() const;
    Rect pictureRect() const;
    std::shared_ptr<Texture2D> pictureForScreen() const;
    // An ad choice or picture download is under way.
    bool fetching() const { return fetching_ > 0; }

    void onUpdate() override;
    void onGui() override;
    void onAppPause(bool paused) override;

    // Cache file names of an ad's two pictures.
    static std::string portraitFile(const std::string& name) { return name + ".jpg"; }
    static std::string landscapeFile(const std::string& name) { return name + "_landscape.jpg"; }

private:
    Routine getIntersticials();
    Routine loadPicture(std::string file, std::string url, std::string name, bool landscape);
    Routine clickThrough(std::string name);
    void switchInputOff();
    void switchInputOn();
    AdPlayer* player() const;
    void log(const std::string& line) const;
    static bool screenIsLandscape();
    int fetchSerial_ = 0;
    int fetching_ = 0;
};

}  // namespace cc

#pragma once
// The first scene's start-up and the app's exit (on the object "PreAd" of "PrePostAd").
//
// Cold start ("pread"): creates the persistent global object, fills the edition settings,
// builds the common query, waits for a birth year where age verification is in force, asks
// the maker's server for the pre-ad image (cached, else downloaded, else a cached one when the
// server cannot be reached), shows it with a close button and a tap area, and leaves for
// `nextLevel` through the screen optimizer. Entering the scene again with the global object
// present ("postad", from the quit path) shows the post-ad, and closing it ends the app.
//
// What start-up never does: spin for ever (no address, no picture, a failed download all go
// on), open a link the link parser refuses, cache a picture that does not decode, or leave
// the scene twice.
#include <memory>
#include <string>

#include "framework/core/OptimizeScreen.h"
#include "framework/preads/StartupState.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/net/WWWForm.h"

namespace cc {

class SceneObject;
class Texture2D;

class CallJavaBridge : public Component, public PreAdNextScene {
public:
    // Where the flow is; drawing and input follow it.
    enum class Phase { Created, WaitingForBirthYear, Requesting, Downloading, Showing, Leaving, Quitting, HandedOver };

    // --- settings ---
    std::string myProdName;
    std::string prePostAd;
    std::string myPreADUrl;       // empty: the maker's pre-ad address
    std::string myRedirectURL;    // empty: the maker's click address
    std::string myPostADUrl;      // empty: the maker's post-ad address
    std::string myPostRedirectURL;
    std::string myPictureName;
    SceneObject* GlobalVariables = nullptr;  // template of the global object (a fresh one when null)
    std::shared_ptr<Texture2D> preAdImage;
    std::shared_ptr<Texture2D> loadingImage;
    std::shared_ptr<Texture2D> exitButton;
    std::shared_ptr<Texture2D> backgroundTexture;
    Ref<SceneObject> ageVerificationCanvas;
    Ref<SceneObject> GDPRCanvas;
    std::string myAppName;
    std::string myAppVersion;
    std::string requestedAdType;
    std::string myBundleIdentifierAndroid;
    std::string myBundleVersion;
    int myBundleVersionCode = 0;
    std::string OriginalAppName, PremiumBundleIdentifier, PremiumAppNameOriginal;
    float calculatePosition = 0;
    float myProportion = 1;
    std::string URLpage = "https://www.velmora.com";
    float rotAngle = 0, savedTime = 0;
    int nextLevel = 1;
    std::string admobAppId;
    WWWForm form;
    bool premiumApp = false;
    bool familyApp = false;
    bool ageVerification = true;
    bool TagForChildDirectedTreatment = false;
    bool noAgeGateShow = false;
    bool dieApp = false;
    std::string myQuery;
    bool useOptimizer = true;
    bool StopShowingPread = false;
    bool preadAlreadyShown = false;
    int waitFrames = 0;
    std::string redirect_cache_id;
    std::string versionVelmora, versionPatch, VGPVersion;
    int screenWidth = 0, screenHeight = 0;
    bool stopGUI = false;
    bool debugOn = false;

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onGui() override;
    void onAppPause(bool paused) override;

    Routine GetAndroidPreAd();
    void ageVerif();
    void myloadLevel();
    Routine getRedirect(std::string url, std::string query);
    void QuitWait();
    // Whether Google Play services answer success; the desktop stand-in has them.
    bool IsPlayServicesAvailable() const;

    // The close button, continue area and Back key.
    void closeAction();

    int nextSceneIndex() const override { return nextLevel; }
    Phase phase() const { return phase_; }
    bool isPostAd() const { return prePostAd == "postad"; }
    // Where the visible close button is drawn (GUI pixels), once the image shows.
    Rect closeButtonRect() const;
    // The invisible tap area that opens the promoted app's page.
    Rect tapAreaRect() const;

    // The settings start-up shares with a developer start.
    StartupConfig config() const;

private:
    bool portraitScreen() const;
    void fillMissingSettings();
    void applyEditions();
    void createOrFindGlobal();
    void loadCachedPicture(bool byOrientation);
    void goOn();
    void drawVersionLabel();
    void drawSpinner();
    void drawImage();
    void analytics(const std::string& parameter, const std::string& value) const;
    void log(const std::string& line) const;

    Phase phase_ = Phase::Created;
    bool duplicate_ = false;
    bool enabledOnce_ = false;
    bool passedAgeGate_ = false;
    bool leaving_ = false;  // the next scene was asked for: a second tap does nothing
};

}  // namespace cc

#include "content/AppStart.h"

#include "content/BuildSettings.h"
#include "content/FiveStarRatingPrefab.h"
#include "content/QuitMenuPrefab.h"
#include "content/RatingPromptPrefab.h"
#include "content/SocialNetworksPrefab.h"
#include "content/StartupAutopilot.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
#include "content/MainMenuScene.h"  // optional
#include "game/menu/MenuAutopilot.h"  // optional
#endif
#include "framework/ads/AdPlayer.h"
#include "framework/ads/BannerSetup.h"
#include "framework/ads/InterstitialAutoClose.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/ads/VelmoraVideoAds.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/OptimizeScreen.h"
#include "framework/core/VelmoraLevelLogs.h"
#include "framework/preads/StartupState.h"
#include "framework/preads/VMCallStateBridge.h"
#include "framework/promo/SpotPreDownload.h"

namespace cc::content {

namespace {
constexpr int kFirstScene = 0;
constexpr int kMainMenuIndex = 1;
constexpr int kLevelSelectionIndex = 2;
constexpr int kFirstRaceLevelIndex = 3;
constexpr int kLastRaceLevelIndex = 22;

// Every scene after the first carries an optimizer, which re-applies the size decided at
// start-up (or gives the ad scenes the unreduced size back).
void addOptimizerToLaterScenes() {
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        if (s.buildIndex == kFirstScene || SceneObject::find(kOptimizerObjectName)) return;
        SceneObject::create(kOptimizerObjectName)->addComponent<OptimizeScreen>();
    });
}

// A withdrawn consent takes the ad objects with the old run: the new run at the first scene
// makes its own, which wait for the new birth year.
void rebuildFrameworkObjectsOnFreshStart() {
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        if (s.buildIndex == kFirstScene) createFrameworkObjects();
    });
}

// The way out of the app: the main menu's back key opens the quit menu, whose quit button
// gives the rating prompt its chance and then loads the quit scene (the first scene), where
// the post-ad shows. The level selection and the races carry the quit menu for its
// tap-to-resume picture after a pause (their own pages and pause menu keep the back key).
void addEngagementToScenes() {
    Scenes::addSceneLoadedListener([](const SceneInfo& s) {
        const bool race = s.buildIndex >= kFirstRaceLevelIndex && s.buildIndex <= kLastRaceLevelIndex;
        if (s.buildIndex != kMainMenuIndex && s.buildIndex != kLevelSelectionIndex && !race) return;
        if (SceneObject::find(kQuitMenuObjectName)) return;
        addQuitMenu(kFirstScene);
        if (s.buildIndex != kMainMenuIndex) return;
        addRatingPrompt();
        addFiveStarRating(true);
        addSocialNetworks();
    });
}
}  // namespace

void prepareAppStart(const AppStartupSettings& settings, int firstScene) {
    setAppStartupSettings(settings);
    // The variant is recognised by its bundle identifier, as on a phone.
    if (settings.edition == Edition::Underground) App::info().identifier = kUndergroundBundleId;
    // Where the gate asks, the bot answers it; elsewhere the year is stored as the gate would.
    const StartupConfig c = appStartupConfig();
    const bool gateAsks = firstScene == kFirstScene && c.ageVerification && !c.childDirected;
    if (!(settings.birthYearAtGate && gateAsks)) storeBirthYearDecision(settings.birthYear);
    createFrameworkObjects();
    if (firstScene != kFirstScene) startWithoutPreAd(appStartupConfig());
    addOptimizerToLaterScenes();
    addEngagementToScenes();
    rebuildFrameworkObjectsOnFreshStart();
}

void createFrameworkObjects() {
    if (!SceneObject::find("VelmoraLevelLogs")) {
        SceneObject* logs = SceneObject::create("VelmoraLevelLogs");
        logs->addComponent<VelmoraLevelLogs>();
        dontDestroyOnLoad(logs);
    }
    VelmoraVideoAdsSetup ads;
    // Offline, a request shows the maker's offline interstitial instead of nothing.
    ads.configure = [](AdPlayer& p) { p.VelmoraNoConnectionActive = true; };
    createVelmoraVideoAds(ads);
    BannerSetup banners;
    // No banner on the first scene (start-up, pre-ad and post-ad images).
    banners.configure = [](VelmoraAdsManager& m) { m.dontShowBannerOnLevel = {0}; };
    createVelmoraAdsManager(banners);
    // The promotion spots' lists and pictures, fetched once per run for every later scene.
    promo::createPreDownloads();
    // The Android side sends the phone's call state to this object by name.
    if (!SceneObject::find("VMCallStateBridge")) {
        SceneObject* calls = SceneObject::create("VMCallStateBridge");
        calls->addComponent<VMCallStateBridge>();
        dontDestroyOnLoad(calls);
    }
}

std::string defaultFirstScene() { return kPrePostAdSceneName; }

void driveMenusByBot(bool on) {
    if (on) installStartupAutopilot();
    // The bot also closes the maker's own interstitials, so its runs never stall on an ad.
    if (on) InterstitialAutoClose::enable();
#if defined(CC_HAS_CONTENT_MAINMENUSCENE)
    game::MenuAutopilot::setEnabled(on);
#endif
}

}  // namespace cc::content

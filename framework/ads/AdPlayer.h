#pragma once
// The one way the app shows full-screen ads. Components send "VelmoraShowVideoAd",
// "VelmoraShowVideoAdInstant", "VelmoraShowVideoAdIncentive" or "VelmoraShowVideoAdTimed" to
// the persistent object "VelmoraVideoAds" with their own scene object and get exactly one
// "VelmoraVideoAdFinished" (bool) back for every accepted request. Between the two the player
// asks the ad server for the network order, walks it, shows the first ready network (or the
// house / offline interstitial), hides banners and quit menu, pauses game audio, notices the end
// of the ad, logs it to the server and restores everything.
//
// Talks to components it does not link against through by-name messages on fixed objects:
//  - "VelmoraAdsManager": "deactivateAds" and "activateAds";
//  - "Quit Menu": "doNotShowResume" (bool true) before it is hidden.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/FrameworkNames.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/engine/Screen.h"
#include "platform/net/WWWForm.h"

namespace cc {

class Texture2D;
class InterstitialAd;
class RewardBasedVideoAd;
struct AdEvent;
struct AdRequest;
class velmoraInterstitial;
class velmoraNoConnection;


class AdPlayer : public Component {
public:
    // Which full-screen ad is running (bookkeeping for the end of an ad).
    enum class AdSlot { None, AdmobInterstitial, AdmobIncentive, Adx0, Adx1, Adx2, Adx3, Windows, House, NoConnection };

    AdPlayer();
    AdPlayer(const AdPlayer& other);

    // --- configuration (editor settings) ---
    std::vector<std::string> adOrder;
    bool VelmoraInterstitialActive = true;
    bool VelmoraNoConnectionActive = false;
    bool AdmobActive = true;
    bool AdmobIncentiveActive = false;
    bool AdmobIncentiveActiveIOS = false;
    bool AdxActive = true;
    bool AdxActive1 = true;
    bool AdxActive2 = true;
    bool AdxActive3 = true;
    bool VungleActive = false;
    bool WindowsInterstitalActive = true;
    bool getPrioList = true;
    int StopProcessorLimit = 2;
    int StopMemoryLimit = 1024;
    std::string AdmobCodeForBadDeviceAndroid;
    bool VelmoraInterstitialExcludeWithBadDevice = false;
    bool AdxExcludeWithBadDevice = false;
    bool AdmobIncentiveExcludeWithBadDevices = false;
    int videoTimedMinWait = 200;
    int videoTimedMaxWait = 500;
    int waitFramesBeforeActivating = 10;
    std::shared_ptr<Texture2D> blackTexture;
    bool premiumApp = false;
    bool testMode = false;
    bool debugMessages = false;

    // --- server endpoints ---
    std::string AdPriorityURL;  // empty: the Android ad server's priority-list path
    std::string adPlayedLogURL;  // without scheme; empty: the Android ad server's played-log path

    // --- request state ---
    bool showingAd = false;
    bool showTheAd = false;
    bool playNow = false;
    bool incentive = false;
    bool isRewarded = false;
    Ref<SceneObject> MessageBackObject;
    int actualAd = 0;
    bool adStarted = false;
    bool adSeen = false;
    int delayFrames = 0;
    bool backFromPause = false;
    bool loadingActivated = false;
    bool interstitialNoBackground = false;
    bool VelmoraNoConnectionStarted = false;
    float playStartTime = 0;
    float waitStartTimeSave = 0;
    float timeToWaitTillNewList = 0;
    bool adstopped = false;

    // --- copied from the global object ---
    std::string postQuery;
    bool ageVerification = false;
    bool familyApp = false;
    int age = 0;
    bool over13 = true;
    bool over16 = true;

    // --- quit menu and quit controller bookkeeping ---
    Ref<SceneObject> quitMenuObject;
    bool setQuitMenu = false;
    Ref<SceneObject> myQuitMenu;
    Ref<SceneObject> quitControllerObject;
    bool setQuitButtonController = false;
    ScreenOrientation actualOrientation = ScreenOrientation::Unknown;

    // --- network slots ---
    std::string adMobPublisherId;
    std::string adMobPublisherIdAmazon;
    std::string adMobPublisherIdSamsung;
    std::string adMobPublisherIdHuawei;
    std::string adMobIncentivePublisherId;
    std::string adxPublisherId;
    std::string adxPublisherId1;
    std::string adxPublisherId2;
    std::string adxPublisherId3;
    bool testAdx = false;
    std::shared_ptr<InterstitialAd> adMobInterstitial;
    std::shared_ptr<RewardBasedVideoAd> adMobIncentive;
    std::shared_ptr<InterstitialAd> adxInterstitial;
    std::shared_ptr<InterstitialAd> adxInterstitial1;
    std::shared_ptr<InterstitialAd> adxInterstitial2;
    std::shared_ptr<InterstitialAd> adxInterstitial3;
    int correctErrorsTimesAdmob = 0;
    int correctErrorsTimesAdmobIncentive = 0;
    int correctErrorsTimesAdx = 0;
    int correctErrorsTimesAdx1 = 0;
    int correctErrorsTimesAdx2 = 0;
    int correctErrorsTimesAdx3 = 0;
    float waitTimeUntilStarInitGoogle = 0;

    // --- Windows interstitial hook (nothing listens outside Windows builds) ---
    bool InterstitialWindowsReady = false;
    std::function<void(AdPlayer&)> ShowWindowsInterstitialEvent;
    std::function<void(AdPlayer&)> CloseWindowsInterstitialEvent;
    std::function<void(AdPlayer&)> RequestWindowsInterstitialEvent;
    std::vector<Ref<Component>> grObjects;

    // Built-in ids used when the editor leaves one empty.
    static constexpr const char* kDefaultAdmobId = "ca-app-pub-0000000000000000/0000000001";
    static constexpr const char* kDefaultAdxId = "ca-mb-app-pub-0000000000000000/0000000002";
    static constexpr const char* kTestAdxId = "ca-mb-app-pub-0000000000000000/0000000009";

    // --- messages ---
    void VelmoraShowVideoAd(SceneObject* messageObj);
    void VelmoraShowVideoAdInstant(SceneObject* messageObj);
    void VelmoraShowVideoAdIncentive(SceneObject* messageObj);
    void VelmoraShowVideoAdTimed(SceneObject* messageObj);

    // --- operations ---
    void VelmoraShowVideoAdForReal(SceneObject* messageObj);
    void StopAllInterstitial();
    void StopOnBadDeviceInterstitial();
    void RestartAllInterstitial();
    bool areThereIncentiveAds() const;
    void VelmoraInterstitial();
    void VelmoraNoConnection();
    void internalShowAd();
    void velmoraInterstitialInit();
    bool isWeakDevice() const;

    // --- routines ---
    Routine StartLater();
    Routine GetMyAdsPriorityList();
    Routine adPlayedLog(std::string adnetwork, std::string ad_id);

    // --- network slots: create and load, show (two-phase), stop, restart, rotate ---
    void CreateAndLoadInterstitial();
    void CreateAndLoadIncentive();
    void AdxCreateAndLoadInterstitial();
    void AdxCreateAndLoadInterstitial1();
    void AdxCreateAndLoadInterstitial2();
    void AdxCreateAndLoadInterstitial3();
    void AdmobInterstitial();
    void AdmobIncentive();
    void AdxInterstitial();
    void AdxInterstitial1();
    void AdxInterstitial2();
    void AdxInterstitial3();
    void WindowsInterstitial();
    void AdmobStop();
    void AdmobIncentiveStop();
    void AdxStop();
    void AdxStop1();
    void AdxStop2();
    void AdxStop3();
    void AdmobRestart();
    void AdmobIncentiveRestart();
    void AdxRestart();
    void AdxRestart1();
    void AdxRestart2();
    void AdxRestart3();
    void OnRotateAdmob(const std::string& orientation);
    void OnRotateAdmobInc(const std::string& orientation);
    void OnRotateAdx(const std::string& orientation);
    void OnRotateAdx1(const std::string& orientation);
    void OnRotateAdx2(const std::string& orientation);
    void OnRotateAdx3(const std::string& orientation);
    void InterstitialStatusResult(const std::string& status);
    void InterstitialErrorReceived(const std::string& error);

    // --- ad events ---
    void HandleInterstitialLoaded(const AdEvent& e);
    void HandleInterstitialFailedToLoad(const AdEvent& e);
    void HandleInterstitialOpened(const AdEvent& e);
    void HandleInterstitialClosed(const AdEvent& e);
    void HandleInterstitialLeftApplication(const AdEvent& e);
    void HandleIncentiveLoaded(const AdEvent& e);
    void HandleIncentiveFailedToLoad(const AdEvent& e);
    void HandleIncentiveOpened(const AdEvent& e);
    void HandleIncentiveClosed(const AdEvent& e);
    void HandleIncentiveLeftApplication(const AdEvent& e);
    void HandleRewardBasedVideoRewarded(const AdEvent& e);
    void AdxHandleInterstitialLoaded(const AdEvent& e);
    void AdxHandleInterstitialFailedToLoad(const AdEvent& e);
    void AdxHandleInterstitialOpened(const AdEvent& e);
    void AdxHandleInterstitialClosed(const AdEvent& e);
    void AdxHandleInterstitialLeftApplication(const AdEvent& e);
    void AdxHandleInterstitialLoaded1(const AdEvent& e);
    void AdxHandleInterstitialFailedToLoad1(const AdEvent& e);
    void AdxHandleInterstitialOpened1(const AdEvent& e);
    void AdxHandleInterstitialClosed1(const AdEvent& e);
    void AdxHandleInterstitialLeftApplication1(const AdEvent& e);
    void AdxHandleInterstitialLoaded2(const AdEvent& e);
    void AdxHandleInterstitialFailedToLoad2(const AdEvent& e);
    void AdxHandleInterstitialOpened2(const AdEvent& e);
    void AdxHandleInterstitialClosed2(const AdEvent& e);
    void AdxHandleInterstitialLeftApplication2(const AdEvent& e);
    void AdxHandleInterstitialLoaded3(const AdEvent& e);
    void AdxHandleInterstitialFailedToLoad3(const AdEvent& e);
    void AdxHandleInterstitialOpened3(const AdEvent& e);
    void AdxHandleInterstitialClosed3(const AdEvent& e);
    void AdxHandleInterstitialLeftApplication3(const AdEvent& e);

    // --- observation (tests, the lead's demo output) ---
    bool startupDone() const { return startupDone_; }
    AdSlot runningSlot() const { return runningSlot_; }
    // True when this frame's GUI pass drew the black screen under a running ad.
    bool blackScreenDrawn() const;
    int answersSent() const { return answersSent_; }
    int requestsAccepted() const { return requestSerial_; }
    // Messages that reached the request routine (accepted ones and re-targets).
    int messagesTaken() const { return messagesTaken_; }
    int adsShown() const { return adsShown_; }

    // --- engine callbacks ---
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onGui() override;
    void onAppPause(bool paused) override;
    void onAppQuit() override;

private:
    struct InterstitialSlot;
    InterstitialSlot interstitialSlot(AdSlot slot);
    void acceptRequest(SceneObject* messageObj, bool instant, bool rewarded);
    void createAndLoadSlot(AdSlot slot);
    bool slotIdEmpty(AdSlot slot);
    bool slotHasAd(AdSlot slot);
    bool slotLoaded(AdSlot slot);
    void showSlot(AdSlot slot);
    void stopSlot(AdSlot slot);
    void rotateSlot(AdSlot slot, const std::string& orientation);
    void onSlotEvent(AdSlot slot, const AdEvent& e);
    void slotClosed(AdSlot slot);
    void subscribeSlot(AdSlot slot);
    void scheduleLoad(AdSlot slot);
    // Whether a network ad may be requested yet: the edition has been read from the global
    // object and, under age verification, the user's birth year is known. Before that a
    // request could not carry the user's age tags.
    bool audienceKnown() const;
    AdRequest buildRequest() const;
    bool walkEntry(const std::string& name);
    void resumeAfterNetworkAd();
    // Takes a slot's ad object out of the slot (a rebuild or a stop). The one on screen is kept,
    // still listened to, until it closes: its close ends the request, as any other ad's does.
    void releaseSlotAd(AdSlot slot);
    void dropReplacedAd();
    void declineRequest();
    void firstEnding();
    void secondEnding();
    void sendAnswer(bool value);
    void hideBannersAndQuitMenu();
    void showBannersAndQuitMenu();
    void hideQuitController();
    void restoreQuitControllerLater();
    void chooseStoreAdmobId();
    void fillEmptyIds();
    // The network slots in the order start-up creates them, and what each is called in the
    // network order and switched by.
    static constexpr std::array<AdSlot, 6> kNetworkSlots = {AdSlot::AdmobInterstitial, AdSlot::AdmobIncentive,
                                                            AdSlot::Adx0, AdSlot::Adx1, AdSlot::Adx2, AdSlot::Adx3};
    bool& slotFlag(AdSlot slot);
    const char* slotName(AdSlot slot);
    // The configured network switches, kept while start-up has them off.
    struct ConfiguredNetworks {
        bool vungle = false;
        std::array<bool, kNetworkSlots.size()> slots{};
    };
    ConfiguredNetworks switchNetworksOff();
    void restoreFlagsFromOrder(const ConfiguredNetworks& configured);
    void createNetworkSlots();
    // Clears everything a request sets, however it ends (declined, answered at once, after its
    // ad): a flag left behind would leak into the next request (adStarted paints the screen
    // black).
    void endRequest();
    velmoraInterstitial* houseInterstitial() const;
    velmoraNoConnection* offlineInterstitial() const;
    std::string priorityUrl() const;
    std::string playedLogUrl() const;
    void log(const std::string& line) const;
    bool isNetworkSlot(AdSlot slot) const;
    // The user-interface input receivers of the scene.
    std::vector<Component*> uiInputReceivers() const;

    Routine startupExchange();
    WWWForm requestForm(bool startup) const;
    static std::vector<std::string> houseOnlyOrder();

    bool duplicate_ = false;
    int requestSerial_ = 0;  // accepted requests
    int answerSerial_ = 0;   // answers sent
    bool startupDone_ = false;
    bool globalFound_ = false;
    AdSlot runningSlot_ = AdSlot::None;
    const void* incentiveSubscribedTo_ = nullptr;
    int64_t blackScreenFrame_ = -1;
    int answersSent_ = 0;
    int messagesTaken_ = 0;
    int adsShown_ = 0;
    std::shared_ptr<InterstitialAd> replacedOnScreen_;  // taken out of its slot while shown
};

}  // namespace cc

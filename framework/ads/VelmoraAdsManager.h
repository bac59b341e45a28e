#pragma once
// The banner manager on the persistent object "VelmoraAdsManager": at most one banner on
// screen, at the top or bottom edge, in every scene that allows one. It walks a fixed priority
// order of providers (Adx, AdMob, the house banner, placeholders, the Windows hook), gives a
// loading provider 5 seconds of real time, moves on when one fails, starts again from the top
// every `secondsToWaitCheck` seconds of game time while a banner shows, and puts up the offline
// banner when the device has no connection. Full-screen ads hide the banner through
// deactivateAds() and bring it back through activateAds() (also reachable as by-name messages).
//
// Providers are components on child objects, found by name (see kProviderChildNames).
// A provider whose banner has no room in the scene (the scene's banner controller decides, per
// provider) is passed over as a failed one, and its banner is taken down when it loses its room.
//
// Selection waits for the global object's app name and, under age verification, for the birth
// year, as the ad orchestrator does. When every provider has failed, the walk waits one check
// interval before it starts again, so a failing server never sees a request storm.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FrameworkNames.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class BannerProvider;
class GlobalVariables;

class VelmoraAdsManager : public Component {
public:
    // Provider codes of the priority order and the index each selects.
    enum ProviderIndex { kAdMob = 0, kHouseBanner = 1, kInmobi = 2, kSmaato = 3, kWindows = 5, kAdx = 6 };
    static constexpr const char* kDefaultPriorityList = "a1=7&a2=1&a3=2&a4=3&a5=4&a6=5&a7=6";
    static constexpr float kProviderGraceSeconds = 5;  // real time a loading provider gets

    // --- settings ---
    float secondsToWaitCheck = 60;  // game time
    std::vector<int> dontShowBannerOnLevel;
    bool activateAdmob = true;
    bool activateAdx = true;
    bool activateVelmora = true;
    bool activateHouseAd = true;
    bool activateWindowsAds = true;
    std::vector<int> priorityAdsProviderCodeArray;  // its length bounds the accepted codes
    bool testNoNetwork = false;
    bool showTestGUIButtons = false;
    bool debug = false;
    bool printDebugLog = false;
    bool printDebugStreamer = false;
    bool showHouseAdBanner = false;
    bool dontShowBannerNow = false;
    bool levelNoAds = true;
    // A scene without a banner controller gets a default one (bottom, clear of its controls).
    bool autoSceneControllers = true;

    // --- runtime ---
    std::string myAdsPriorityList;
    std::vector<int> localAdsPriorityList;
    int actualPriorityBannerPosition = 0;
    int activeBanner = 0;
    bool readyToShowAds = false;
    float giveTheAdSomeTime = 0;  // real time; 0: no deadline
    float waitTimeToChangeAd = 0;  // game time
    bool listReceived = false;
    bool premiumApp = false;
    Ref<GlobalVariables> premiumCheck;
    std::string postQuery;
    std::string myAppName;

    // Set by the loading indicator while a scene loads (process-wide).
    static bool& dontShowBannerLoading();

    // --- operations ---
    void activateAds();
    void deactivateAds();
    void removeAllAds(const std::string& noRemove);
    void checkBanner();
    void checkAds(int code);
    void ShouldIBeActive(const std::string& adSystem);
    void GetMyAdsPriorityList();
    // A provider has room again: a walk waiting out its interval after failures starts now.
    void roomGained();

    // --- observation ---
    // The provider whose banner is on screen and where, if any (what the player sees).
    struct ShownBanner {
        std::string provider;  // the child object's name
        Rect rect;
    };
    std::optional<ShownBanner> shownBanner() const;
    // Start-up has found what provider selection waits for.
    bool selectionAllowed() const { return selectionAllowed_; }
    // The walk is waiting out the check interval after every provider failed.
    bool waitingAfterFailures() const { return restartAt_ >= 0; }

    // Child object names of the providers, by provider index (empty: no provider).
    static const char* providerChildName(int index);
    static constexpr const char* kAdMobChild = "AdMobBanner Android IOS";
    static constexpr const char* kAdxChild = "AdxBanner";
    static constexpr const char* kHouseBannerChild = "VelmoraBanner";
    static constexpr const char* kOfflineBannerChild = "VelmoraHouseMultiAd";
    static constexpr const char* kWindowsChild = "WindowsBanner";

    BannerProvider* admob() const;
    BannerProvider* adx() const;
    BannerProvider* houseBanner() const;
    BannerProvider* offlineBanner() const;
    BannerProvider* windows() const;
    // Every provider (null where a child is missing): Windows hook, Adx, AdMob, offline, house.
    std::array<BannerProvider*, 5> providers() const;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onUpdate() override;
    // Tells the canvases where the banner on screen is, so those that fit the safe area keep
    // clear of it this frame.
    void onLateUpdate() override;
    void onDisable() override;
    void onGui() override;

    // The owner name of the banner's screen cover (platform/ui/SafeArea.h).
    static constexpr const char* kScreenCoverName = "banner";

private:
    Routine startLater();
    void findProviders();
    void ensureSceneController();
    std::string statusOfSelected() const;
    BannerProvider* selectedProvider() const;
    BannerProvider* providerAt(int index) const;
    bool sceneSuppressed() const;
    void putUpOfflineBanner();
    void log(const std::string& line) const;

    Ref<BannerProvider> admob_, adx_, house_, offline_, windows_;
    bool duplicate_ = false;
    bool selectionAllowed_ = false;
    float restartAt_ = -1;
    bool wasOffline_ = false;  // game time at which a walk that found nothing starts again
};

}  // namespace cc

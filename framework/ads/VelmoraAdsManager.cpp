/*
 * Runs the app's banners from one persistent object. Start-up waits for the global data, then the
 * priority text becomes a list of codes that onUpdate works through. `selectionAllowed_` holds
 * back any selection until start-up is done, `readyToShowAds` switches the per-frame check on, and
 * `duplicate_` keeps a second instance idle. A provider's `hasRoom` can rule it out at any point
 * of the walk. Separately from the walk, each late update tells the UI which rectangle a banner
 * really covers.
 */
#include "framework/ads/VelmoraAdsManager.h"

// Inner design: the walk is a position in `localAdsPriorityList`; selecting a code asks that
// provider to show (after removing the others) and records its index in `activeBanner`. The
// per-frame check reads only the selected provider's status: "adNotOK" starts a 5-second
// real-time deadline, a passed deadline or a failure status advances the position (one provider
// per frame), "adOK" clears the deadline and, once the refresh time has passed, restarts the
// walk from the top so the banner is replaced by a fresh one. Offline (or with
// `testNoNetwork`) the offline banner replaces network banners and no provider is asked.

#include <algorithm>

#include "framework/ads/BannerProvider.h"
#include "framework/ads/VelmoraBannerController.h"
#include "framework/core/BannerLoadingFlag.h"
#include "framework/core/DebugMessages.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/VMNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/ui/GUI.h"
#include "platform/ui/SafeArea.h"

namespace cc {

namespace {
const Logger kLog("VAM - ");
constexpr int kTestButtonDepth = -1100000;
constexpr int kFirstSceneFrames = 10;
float realNow() { return Time::realtimeSinceStartup(); }
}  // namespace

// Returns a reference to the shared flag, so an assignment through it takes effect in the next
// onUpdate.
bool& VelmoraAdsManager::dontShowBannerLoading() { return bannerLoadingFlag(); }

// An index without a case gives an empty string, not null. The offline banner has no index, since
// it is not part of the walk.
const char* VelmoraAdsManager::providerChildName(int index) {
    switch (index) {
        case kAdMob: return kAdMobChild;
        case kHouseBanner: return kHouseBannerChild;
        case kWindows: return kWindowsChild;
        case kAdx: return kAdxChild;
        default: return "";
    }
}

BannerProvider* VelmoraAdsManager::admob() const { return admob_.get(); }
BannerProvider* VelmoraAdsManager::adx() const { return adx_.get(); }
BannerProvider* VelmoraAdsManager::houseBanner() const { return house_.get(); }
BannerProvider* VelmoraAdsManager::offlineBanner() const { return offline_.get(); }
BannerProvider* VelmoraAdsManager::windows() const { return windows_.get(); }
std::array<BannerProvider*, 5> VelmoraAdsManager::providers() const {
    return {windows_.get(), adx_.get(), admob_.get(), offline_.get(), house_.get()};
}

void VelmoraAdsManager::log(const std::string& line) const {
    if (debug || printDebugLog) kLog.info(line);
    // This path bypasses the logger, so the prefix is added by hand. It does not depend on the two
    // flags above.
    if (printDebugStreamer) DebugMessages::add(kLog.prefix() + line);
}

// Looks at direct children only, and the first one with the name decides: if it has no
// BannerProvider, the pointer is null and that provider is left out everywhere. It runs on
// creation and again in onStart, so children added in between are found too.
void VelmoraAdsManager::findProviders() {
    auto child = [this](const char* name) -> BannerProvider* {
        for (Transform* t : transform().children())
            if (t->sceneObject().name() == name) return t->sceneObject().getComponent<BannerProvider>();
        return nullptr;
    };
    admob_ = child(kAdMobChild);
    adx_ = child(kAdxChild);
    house_ = child(kHouseBannerChild);
    offline_ = child(kOfflineBannerChild);
    windows_ = child(kWindowsChild);
}

// ---------------------------------------------------------------------------------------------
// Creation and start

void VelmoraAdsManager::onCreate() {
    // The instance that is already there wins. One marked as a duplicate does not count, since it
    // is on its way out.
    for (VelmoraAdsManager* other : SceneObject::findObjectsOfType<VelmoraAdsManager>(true))
        if (other != this && other->isAlive() && !other->duplicate_) {
            // Set before destroy, so that any callback still reaching this instance returns at
            // once and leaves the survivor's banners and screen cover alone.
            duplicate_ = true;
            destroy(&sceneObject());
            return;
        }
    findProviders();
    on("activateAds", &VelmoraAdsManager::activateAds);
    on("deactivateAds", &VelmoraAdsManager::deactivateAds);
}

void VelmoraAdsManager::onEnable() {
    if (duplicate_) return;
    // Loading a scene does not restart a running walk, because checkBanner returns while
    // `readyToShowAds` is set. It does start one after a scene in which selection was suppressed.
    Scenes::addSceneLoadedListener(
        [this](const SceneInfo&) {
            if (autoSceneControllers) ensureSceneController();
            checkBanner();
        },
        this);
}

// Every scene gets a controller, so that its banner keeps clear of its controls.
void VelmoraAdsManager::ensureSceneController() {
    const int scene = Scenes::activeScene().handle;
    // The scene handles must match, so a controller that belongs to another scene does not count.
    // An inactive one in this scene does.
    for (VelmoraBannerController* c : SceneObject::findObjectsOfType<VelmoraBannerController>(true))
        if (c->sceneObject().sceneHandle() == scene) return;
    SceneObject::create("VelmoraBannerController")->addComponent<VelmoraBannerController>();
}

void VelmoraAdsManager::onStart() {
    if (duplicate_) return;
    findProviders();
    if (!sceneObject().transform().parent()) dontDestroyOnLoad(&sceneObject());
    if (autoSceneControllers) ensureSceneController();
    // As the ad orchestrator does, wait for the global object even when it comes later (the
    // first scene makes it): banner requests carry the user's age.
    startRoutine(startLater());
}

// Waits in stages: at most kFirstSceneFrames frames while the scene with build index 0 is active,
// then without limit for a global object that has its app name, then for the birth year if age
// verification is on. Each wait looks the global object up again, as it may be replaced or missing
// between frames.
Routine VelmoraAdsManager::startLater() {
    if (Scenes::activeScene().buildIndex == 0)
        for (int i = 0; i < kFirstSceneFrames && Scenes::activeScene().buildIndex == 0; ++i) co_await NextFrame{};
    while (!GlobalVariables::find() || GlobalVariables::find()->global_app_name.empty()) co_await NextFrame{};
    GlobalVariables* g = GlobalVariables::find();
    premiumCheck = g;
    // A first copy only; onUpdate reads it again, so a purchase made later is noticed.
    premiumApp = g->premiumApp;
    postQuery = g->global_app_query;
    myAppName = g->global_app_name;
    // Banner requests carry the user's age: none is made before the age gate has one.
    if (g->ageVerification) {
        log("waiting for the birth year before the first banner");
        while (!GlobalVariables::find() || GlobalVariables::find()->ageVerifYear == 0) co_await NextFrame{};
    }
    // An activateAds call that came earlier got no further than clearing `readyToShowAds`; the
    // checkBanner call below makes up for it.
    selectionAllowed_ = true;
    log("start-up done");
    checkBanner();
}

// ---------------------------------------------------------------------------------------------
// Operations

void VelmoraAdsManager::activateAds() {
    if (duplicate_) return;
    showHouseAdBanner = false;
    // A deadline left over from the former provider would cut short the time of the new one.
    giveTheAdSomeTime = 0;
    restartAt_ = -1;
    actualPriorityBannerPosition = 0;
    waitTimeToChangeAd = Time::time() + secondsToWaitCheck;
    log("activateAds");
    GetMyAdsPriorityList();
}

void VelmoraAdsManager::deactivateAds() {
    if (duplicate_) return;
    log("deactivateAds");
    removeAllAds("all");
    // Stops the work in onUpdate until activateAds or a later checkBanner selects again.
    readyToShowAds = false;
    restartAt_ = -1;
    // For a premium user the whole object goes inactive, so the per-frame methods stop and
    // onDisable withdraws the screen cover.
    if (GlobalVariables* g = GlobalVariables::find(); g && g->premiumApp) {
        premiumApp = true;
        sceneObject().setActive(false);
    }
}

// `noRemove` names the one provider to spare: "admob", "adx" or "velmora". Any other text, such as
// "all", spares none. The offline banner always goes, and its flag is cleared. A provider whose
// activate flag is off is not asked to remove anything, so take banners down before switching a
// flag off.
void VelmoraAdsManager::removeAllAds(const std::string& noRemove) {
    if (noRemove != "admob" && activateAdmob && admob_) admob_->RemoveAd();
    if (noRemove != "adx" && activateAdx && adx_) adx_->RemoveAd();
    if (offline_) offline_->RemoveAd();
    showHouseAdBanner = false;
    if (noRemove != "velmora" && activateVelmora && house_) house_->RemoveAd();
}

bool VelmoraAdsManager::sceneSuppressed() const {
    int index = Scenes::activeScene().buildIndex;
    return std::find(dontShowBannerOnLevel.begin(), dontShowBannerOnLevel.end(), index) != dontShowBannerOnLevel.end();
}

void VelmoraAdsManager::checkBanner() {
    // `readyToShowAds` being set means a walk is already under way.
    if (duplicate_ || readyToShowAds || sceneSuppressed() || dontShowBannerNow || premiumApp) return;
    GetMyAdsPriorityList();
}

void VelmoraAdsManager::GetMyAdsPriorityList() {
    readyToShowAds = false;
    if (!selectionAllowed_) return;
    // Until a list has been received, the default replaces whatever text is there.
    if (!listReceived) {
        myAdsPriorityList = kDefaultPriorityList;
        listReceived = true;
    }
    localAdsPriorityList.clear();
    size_t start = 0;
    // Reads pairs joined by '&': "a=2&b=7" gives the codes 2 and 7. A piece without '=' or with
    // nothing before it is dropped, and a value that is not a number becomes 0, which selects no
    // provider. With a trailing '&', `start` equals the size, substr returns an empty piece and
    // the loop ends.
    while (start <= myAdsPriorityList.size()) {
        size_t amp = myAdsPriorityList.find('&', start);
        std::string piece = myAdsPriorityList.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = piece.find('=');
        if (eq != std::string::npos && eq > 0) localAdsPriorityList.push_back(std::atoi(piece.c_str() + eq + 1));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    actualPriorityBannerPosition = 0;
    restartAt_ = -1;
    // Leaving here keeps `readyToShowAds` false, so onUpdate stays idle until something selects
    // again.
    if (dontShowBannerNow || sceneSuppressed() || localAdsPriorityList.empty()) return;
    checkAds(localAdsPriorityList[0]);
    waitTimeToChangeAd = Time::time() + secondsToWaitCheck;
}

// Selects the provider for a code, which is its index plus one. Whatever happens, it ends with
// `readyToShowAds` set, so that the next onUpdate can judge the outcome and move on if nothing
// came of it.
void VelmoraAdsManager::checkAds(int code) {
    readyToShowAds = false;
    int index = code - 1;
    // With seven entries, code 7 gives index 6, while code 8 gives 7 and falls back to 0. The cast
    // keeps the comparison signed, so code 0 stays at -1 and matches no provider.
    if (index > static_cast<int>(priorityAdsProviderCodeArray.size()) - 1) index = 0;
    const char* names[] = {"admob", "velmora", "inmobi", "smaato", "previous", "windows", "adx"};
    log(std::string("checkAds ") + std::to_string(code) + " (" + (index >= 0 && index < 7 ? names[index] : "?") + ")");
    // Without room the provider is recorded but not asked. Its status then reads as empty, which
    // onUpdate treats as a failure and passes to the next code.
    if (BannerProvider* p = providerAt(index); p && !p->hasRoom) {
        log(std::string("no room for the ") + names[index] + " banner in this scene");
        if (index != 4) activeBanner = index;
        readyToShowAds = true;
        return;
    }
    switch (index) {
        case kAdMob:
            if (activateAdmob && App::platform() != RuntimePlatform::WSAPlayer && admob_) {
                // The chosen provider is spared, so a banner it already has on screen is not taken
                // down just before ShowAd.
                removeAllAds("admob");
                admob_->ShowAd();
            }
            break;
        case kHouseBanner:
            if (activateVelmora && house_) {
                removeAllAds("velmora");
                house_->ShowAd();
            }
            break;
        case kAdx:
            if (activateAdx && adx_) {
                removeAllAds("adx");
                adx_->ShowAd();
            }
            break;
        default: break;  // placeholders and the Windows hook: nothing to show here
    }
    // Index 4, "previous", leaves the earlier selection in place, so its status goes on being
    // read. A network that is switched off is still recorded here; its status is empty and the
    // walk passes on.
    if (index != 4) activeBanner = index;
    readyToShowAds = true;
}

// Takes the named network's banner down if the walk has selected another provider. For the
// selected one, or any other name, nothing happens.
void VelmoraAdsManager::ShouldIBeActive(const std::string& adSystem) {
    if (adSystem == "admob" && activeBanner != kAdMob && admob_) admob_->RemoveAd();
    if (adSystem == "adx" && activeBanner != kAdx && adx_) adx_->RemoveAd();
}

BannerProvider* VelmoraAdsManager::providerAt(int index) const {
    switch (index) {
        case kAdMob: return admob_.get();
        case kHouseBanner: return house_.get();
        case kWindows: return windows_.get();
        case kAdx: return adx_.get();
        default: return nullptr;
    }
}

// Unlike providerAt, this respects the activate flags, because its result is asked to show a
// banner; providerAt only serves the checks for room.
BannerProvider* VelmoraAdsManager::selectedProvider() const {
    switch (activeBanner) {
        case kAdMob: return activateAdmob ? admob_.get() : nullptr;
        case kHouseBanner: return activateVelmora ? house_.get() : nullptr;
        case kAdx: return activateAdx ? adx_.get() : nullptr;
        default: return nullptr;
    }
}

// An empty answer counts as a failure in onUpdate. Room is tested first, so a provider that
// reports "adOK" but has lost its room is still passed over.
std::string VelmoraAdsManager::statusOfSelected() const {
    if (BannerProvider* p = providerAt(activeBanner); p && !p->hasRoom) return "";  // passed over
    switch (activeBanner) {
        case kAdMob: return activateAdmob && admob_ ? admob_->CheckAd() : "";
        case kHouseBanner: return house_ ? house_->CheckAd() : "";
        case kWindows: return bannerstatus::kOSnotSupported;
        case kAdx: return activateAdx && adx_ ? adx_->CheckAd() : "";
        default: return "";
    }
}

void VelmoraAdsManager::putUpOfflineBanner() {
    // Without room `showHouseAdBanner` stays false, so onUpdate tries again each frame while the
    // app is offline.
    if (!activateHouseAd || !offline_ || !offline_->hasRoom) return;
    // Has to come before the next two lines, since it removes the offline banner and clears the
    // flag they set.
    removeAllAds("all");
    showHouseAdBanner = true;
    offline_->ShowAd();
    log("offline: the offline banner goes up");
}

// ---------------------------------------------------------------------------------------------
// Every frame

void VelmoraAdsManager::onUpdate() {
    // The order of the checks matters: suppression first, then the offline banner, then a pending
    // restart, and only then the selected provider's status. Each stage that applies returns, so
    // the later ones can rely on being online and allowed to show.
    if (duplicate_ || !readyToShowAds) return;
    bool byFlag = dontShowBannerNow || dontShowBannerLoading();
    if (byFlag || sceneSuppressed()) {
        // With the refresh time at 0, the first "adOK" after the flag is lifted restarts the walk
        // at once. A suppressed scene leaves the refresh time as it was.
        if (byFlag) waitTimeToChangeAd = 0;
        // `levelNoAds` limits the removal to the first suppressed frame.
        if (!levelNoAds) removeAllAds("all");
        levelNoAds = true;
        return;
    }
    levelNoAds = false;
    if (GlobalVariables* g = GlobalVariables::find()) premiumApp = g->premiumApp;
    bool offline = !VMNetwork::VMOnline();
    // The line after this block does not bring the banner straight back, because
    // putUpOfflineBanner tests the room itself.
    if (showHouseAdBanner && offline_ && !offline_->hasRoom) {
        offline_->RemoveAd();
        showHouseAdBanner = false;
        log("no room for the offline banner in this scene");
    }
    if ((offline && !showHouseAdBanner && !premiumApp) || (testNoNetwork && !showHouseAdBanner)) putUpOfflineBanner();
    if (offline || testNoNetwork) wasOffline_ = true;
    if (offline || premiumApp || testNoNetwork) return;
    if (wasOffline_) {
        // The offline banner took the selected provider's banner down; ask it again at once
        // (the offline banner stays up until that one is on screen).
        wasOffline_ = false;
        if (BannerProvider* p = selectedProvider()) p->ShowAd();
    }

    const float gameNow = Time::time();
    // A negative value means no restart is pending. GetMyAdsPriorityList sets it back to -1.
    if (restartAt_ >= 0) {
        if (gameNow < restartAt_) return;
        log("trying the banner providers again");
        GetMyAdsPriorityList();
        return;
    }
    std::string status = statusOfSelected();
    // Zero means that no deadline runs, so only the first "adNotOK" sets one: at 12 s with five
    // seconds of grace it is 17 s, and the provider fails on the first check after that.
    if (status == bannerstatus::kNotOK && giveTheAdSomeTime == 0) giveTheAdSomeTime = realNow() + kProviderGraceSeconds;
    // The deadline is real time and is compared with real time: a paused race does not
    // stretch a provider's five seconds.
    bool failed = (status == bannerstatus::kNotOK && giveTheAdSomeTime < realNow()) ||
                  status == bannerstatus::kOSnotSupported || status == bannerstatus::kError || status.empty();
    if (failed) {
        // The next provider gets a deadline of its own.
        giveTheAdSomeTime = 0;
        // One that lost its room may still be on screen.
        if (BannerProvider* p = providerAt(activeBanner); p && !p->hasRoom) p->RemoveAd();
        // With two codes, a failure at position 0 asks the second provider (1 < 2); a failure at
        // position 1 ends the walk (2 < 2 is false) and schedules a restart.
        if (actualPriorityBannerPosition + 1 < static_cast<int>(localAdsPriorityList.size())) {
            waitTimeToChangeAd = gameNow + secondsToWaitCheck;
            ++actualPriorityBannerPosition;
            checkAds(localAdsPriorityList[static_cast<size_t>(actualPriorityBannerPosition)]);
        } else {
            // Every provider failed: wait one check interval instead of asking them all again
            // at once.
            restartAt_ = gameNow + secondsToWaitCheck;
            log("no banner provider delivered; trying again in " + std::to_string(static_cast<int>(secondsToWaitCheck)) +
                " s");
        }
        return;
    }
    if (status == bannerstatus::kOK) {
        if (showHouseAdBanner && offline_) offline_->RemoveAd();
        showHouseAdBanner = false;
        giveTheAdSomeTime = 0;
        if (gameNow > waitTimeToChangeAd) {
            waitTimeToChangeAd = gameNow + secondsToWaitCheck;
            log("refresh: the walk starts again from the top");
            GetMyAdsPriorityList();
        }
    }
}

// Cuts short the wait after a walk in which no provider delivered. During a walk it does nothing,
// since `hasRoom` is read anyway as each code comes up.
void VelmoraAdsManager::roomGained() {
    if (duplicate_ || restartAt_ < 0) return;
    log("a banner has room again: trying the banner providers again");
    GetMyAdsPriorityList();
}

// Goes by what is really on screen, not by `activeBanner`, so a banner that outlasts its selection
// is still reported. If several are up, the first in this order wins: networks, house, offline.
std::optional<VelmoraAdsManager::ShownBanner> VelmoraAdsManager::shownBanner() const {
    const std::pair<const char*, BannerProvider*> all[] = {{kAdxChild, adx_.get()},
                                                           {kAdMobChild, admob_.get()},
                                                           {kHouseBannerChild, house_.get()},
                                                           {kOfflineBannerChild, offline_.get()}};
    for (const auto& [name, p] : all)
        if (p)
            if (auto r = p->bannerOnScreenRect()) return ShownBanner{name, *r};
    return std::nullopt;
}

void VelmoraAdsManager::onLateUpdate() {
    if (duplicate_) return;
    std::optional<ShownBanner> shown = shownBanner();
    // Sent every frame, so a banner that moves or disappears is followed; nullopt withdraws the
    // cover.
    ui::setScreenCover(kScreenCoverName, shown ? std::optional<Rect>(shown->rect) : std::nullopt);
}

void VelmoraAdsManager::onDisable() {
    // No late update follows once the object is disabled, so the last rectangle would stay in
    // force. A duplicate must not clear the cover that the survivor set under the same name.
    if (!duplicate_) ui::setScreenCover(kScreenCoverName, std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Test buttons

void VelmoraAdsManager::onGui() {
    if (duplicate_ || !showTestGUIButtons) return;
    ui::GUI::setDepth(kTestButtonDepth);
    if (ui::GUI::button(Rect(10, 10, 160, 50), ui::GUIContent(testNoNetwork ? "Network ON" : "Network OFF")))
        testNoNetwork = !testNoNetwork;
    struct Toggle {
        const char* label;
        bool* flag;
        bool value;
        const char* line;
    };
    const Toggle toggles[] = {{"Activate ADMOB", &activateAdmob, true, "Admob activated"},
                              {"DEACTIVATE ADMOB", &activateAdmob, false, "Admob DEactivated"},
                              {"Activate ADX", &activateAdx, true, "Adx activated"},
                              {"DEACTIVATE ADX", &activateAdx, false, "Adx DEactivated"}};
    float y = 70;
    for (const Toggle& t : toggles) {
        if (ui::GUI::button(Rect(10, y, 160, 50), ui::GUIContent(t.label))) {
            // Comes before the flag changes: removeAllAds skips a network whose flag is off, so
            // the other order would leave its banner up.
            removeAllAds("all");
            *t.flag = t.value;
            log(t.line);
        }
        y += 60;
    }
}

}  // namespace cc

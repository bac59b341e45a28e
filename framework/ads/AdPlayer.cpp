#include "framework/ads/AdPlayer.h"

// Inner design. One request is open at a time; its state is the handful of public fields the
// orchestrator is specified with (showingAd, adStarted, adSeen, actualAd, ...) plus the running
// slot, and endRequest() is the one place that clears them. A request fetches the network order
// (AdPlayerServer.cpp), then internalShowAd() walks it from `actualAd`: each entry is passed over
// (moving on) or served, and serving starts an ad in two phases: the first call of a network
// slot's, the house or the offline interstitial's show operation starts the ad and records the
// running slot, the second call (on the way back) completes it. The end of a network ad is its
// "closed" event or the app's return from the background (then a short countdown of frames),
// whichever comes first; the house and offline interstitials call back themselves. Completion
// walks again: the first ending answers the sender and brings banners, quit menu and audio back,
// the second ending (the played log's answer) clears what is left. The answer counters and the
// request serial tell a walk whether an answer was already sent inside a call it made. The
// network slots themselves (creation, loading, rebuilding, events) are in AdPlayerSlots.cpp.

#include "framework/ads/AdRequestTargeting.h"
#include "platform/audio/AudioListener.h"
#include "framework/ads/velmoraInterstitial.h"
#include "framework/ads/velmoraNoConnection.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/services/MobileAds.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GraphicRaycaster.h"

namespace cc {

namespace {
const Logger kLog("VAD ");
constexpr float kQuitMenuRestoreSeconds = 0.3f;
constexpr float kWalkGiveUpSeconds = 20.0f;
constexpr int kBlackScreenDepth = -200000000;
float now() { return Time::realtimeSinceStartup(); }
bool firstScene() { return Scenes::activeScene().buildIndex == 0; }
const char* orientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
        default: return "Unknown";
    }
}
}  // namespace

AdPlayer::AdPlayer() = default;
AdPlayer::AdPlayer(const AdPlayer& other) = default;

void AdPlayer::log(const std::string& line) const {
    if (debugMessages) kLog.info(line);
}

bool AdPlayer::isWeakDevice() const {
    return Device::processorCount() <= StopProcessorLimit || Device::systemMemorySize() <= StopMemoryLimit;
}

std::string AdPlayer::priorityUrl() const {
    return AdPriorityURL.empty() ? ServerSettings::get().androidUrl(contract::kVideoAdPriorityPath) : AdPriorityURL;
}

std::string AdPlayer::playedLogUrl() const {
    std::string rest = adPlayedLogURL.empty() ? ServerSettings::get().androidHost + contract::kAdPlayedLogPath
                                              : adPlayedLogURL;
    // The scheme of the ad server, so one server address carries this exchange too.
    return ServerSettings::get().scheme + "://" + rest;
}

velmoraInterstitial* AdPlayer::houseInterstitial() const {
    return sceneObject().getComponentInChildren<velmoraInterstitial>(true);
}
velmoraNoConnection* AdPlayer::offlineInterstitial() const {
    return sceneObject().getComponentInChildren<velmoraNoConnection>(true);
}

// ---------------------------------------------------------------------------------------------
// Creation and start-up

void AdPlayer::onCreate() {
    // A second player leaves its object's name alone, so messages keep finding the first.
    for (AdPlayer* other : SceneObject::findObjectsOfType<AdPlayer>(true)) {
        if (other != this && other->isAlive() && !other->duplicate_) {
            duplicate_ = true;
            log("a second AdPlayer was created; it removes itself");
            destroy(&sceneObject());
            return;
        }
    }
    sceneObject().setName(kVideoAdsObjectName);
    if (!sceneObject().transform().parent()) dontDestroyOnLoad(&sceneObject());
    fillEmptyIds();
    on("VelmoraShowVideoAd", &AdPlayer::VelmoraShowVideoAd);
    on("VelmoraShowVideoAdInstant", &AdPlayer::VelmoraShowVideoAdInstant);
    on("VelmoraShowVideoAdIncentive", &AdPlayer::VelmoraShowVideoAdIncentive);
    on("VelmoraShowVideoAdTimed", &AdPlayer::VelmoraShowVideoAdTimed);
}

void AdPlayer::onStart() {
    if (duplicate_) return;
    actualOrientation = Screen::orientation();
    startRoutine(StartLater());
}

Routine AdPlayer::StartLater() {
    // 1. In the first scene give the rest of the start-up a few frames.
    if (firstScene())
        for (int i = 0; i < waitFramesBeforeActivating && firstScene(); ++i) co_await EndOfFrame{};

    // 2. The global object and its app name.
    while (!GlobalVariables::find()) co_await NextFrame{};
    while (GlobalVariables::find() == nullptr || GlobalVariables::find()->global_app_name.empty()) co_await NextFrame{};

    // 3.
    GlobalVariables* g = GlobalVariables::find();
    premiumApp = g->premiumApp;
    postQuery = g->global_app_query;
    ageVerification = g->ageVerification;
    familyApp = g->familyApp;
    globalFound_ = true;
    chooseStoreAdmobId();
    log("start-up: global object found");

    // 4. A family app without age verification keeps its configured networks.
    if (ageVerification || !familyApp) {
        // 5. Nothing is loaded before the user has a birth year.
        if (ageVerification) {
            while (!GlobalVariables::find() || GlobalVariables::find()->ageVerifYear == 0) co_await NextFrame{};
            age = GlobalVariables::find()->ageVerifYear;
            int year = Time::currentYear();
            over13 = isOver13(age, year);
            over16 = isOver16(age, year);
            log("start-up: birth year " + std::to_string(age));
        }
        // 6. Networks stay off unless the start-up list names them.
        ConfiguredNetworks configured = switchNetworksOff();
        if (VMNetwork::VMOnline()) {
            // 7.
            if (ageVerification) adOrder = houseOnlyOrder();
            co_await startupExchange();
            timeToWaitTillNewList = 0;
            restoreFlagsFromOrder(configured);
        } else {
            log("start-up: offline, every network stays off");
        }
    }

    // 8.
    if (isWeakDevice() && !AdmobCodeForBadDeviceAndroid.empty()) adMobPublisherId = AdmobCodeForBadDeviceAndroid;
    if (GlobalVariables* g2 = GlobalVariables::find()) premiumApp = g2->premiumApp;
    if (premiumApp) {
        startupDone_ = true;
        log("start-up: premium edition, no ads");
        co_return;
    }

    // 9.
    createNetworkSlots();
    if (VelmoraInterstitialActive) velmoraInterstitialInit();
    startupDone_ = true;
    log("start-up done");
}

void AdPlayer::velmoraInterstitialInit() {
    if (isWeakDevice() && VelmoraInterstitialExcludeWithBadDevice) {
        VelmoraInterstitialActive = false;
        return;
    }
    if (velmoraInterstitial* house = houseInterstitial()) house->interstitialActive = true;
}

// ---------------------------------------------------------------------------------------------
// Requests

void AdPlayer::VelmoraShowVideoAd(SceneObject* messageObj) { acceptRequest(messageObj, false, false); }
void AdPlayer::VelmoraShowVideoAdInstant(SceneObject* messageObj) { acceptRequest(messageObj, true, false); }
void AdPlayer::VelmoraShowVideoAdIncentive(SceneObject* messageObj) { acceptRequest(messageObj, true, true); }

void AdPlayer::VelmoraShowVideoAdTimed(SceneObject* messageObj) {
    int wait = Random::global().range(videoTimedMinWait, videoTimedMaxWait);
    if (now() < waitStartTimeSave + static_cast<float>(wait)) {
        log("timed request before its interval; ignored");
        return;
    }
    waitStartTimeSave = now();
    acceptRequest(messageObj, false, false);
}

// The kind of request only changes when the request is taken on; a request arriving while
// another is served only re-targets the answer.
void AdPlayer::acceptRequest(SceneObject* messageObj, bool instant, bool rewarded) {
    if (duplicate_) return;
    if (!showingAd) {
        playNow = instant;
        incentive = rewarded;
        isRewarded = false;
    }
    VelmoraShowVideoAdForReal(messageObj);
}

void AdPlayer::VelmoraShowVideoAdForReal(SceneObject* messageObj) {
    ++messagesTaken_;
    if (adstopped) RestartAllInterstitial();
    MessageBackObject = messageObj;
    if (showingAd) {
        log("request while another is served: the answer goes to the new sender");
        return;
    }
    // Nothing of an earlier request survives, except the kind the message just chose.
    const bool rewarded = incentive;
    endRequest();
    incentive = rewarded;
    showingAd = showTheAd = true;
    waitStartTimeSave = playStartTime = now();
    ++requestSerial_;
    if (globalFound_)
        if (GlobalVariables* g = GlobalVariables::find()) premiumApp = g->premiumApp;
    log(std::string("request") + (playNow ? " (instant)" : "") + (incentive ? " (rewarded)" : ""));
    if ((VMNetwork::VMOnline() || VelmoraNoConnectionActive) && !premiumApp) {
        startRoutine(GetMyAdsPriorityList());
        return;
    }
    endRequest();
    AudioListener::setPause(false);
    sendAnswer(false);
}

void AdPlayer::endRequest() {
    dropReplacedAd();
    showingAd = showTheAd = false;
    adSeen = adStarted = backFromPause = false;
    incentive = false;
    loadingActivated = false;
    actualAd = 0;
    delayFrames = 0;
    runningSlot_ = AdSlot::None;
}

void AdPlayer::declineRequest() {
    endRequest();
    AudioListener::setPause(false);
    log("request declined: the server's wait time runs");
    sendAnswer(false);
}

void AdPlayer::sendAnswer(bool value) {
    ++answersSent_;
    ++answerSerial_;
    log(std::string("answer ") + (value ? "true" : "false"));
    if (SceneObject* target = MessageBackObject.get()) target->sendMessage(kVideoAdFinished, value, false);
}

// ---------------------------------------------------------------------------------------------
// The waterfall

void AdPlayer::internalShowAd() {
    const int serial = answerSerial_;
    showTheAd = false;
    bool online = VMNetwork::VMOnline();
    if (!online || VelmoraNoConnectionStarted) {
        if (VelmoraNoConnectionActive) {
            hideBannersAndQuitMenu();
            VelmoraNoConnection();
        }
    } else {
        AudioListener::setPause(true);
        while (actualAd >= 0 && static_cast<size_t>(actualAd) < adOrder.size()) {
            if (now() - playStartTime > kWalkGiveUpSeconds && !adStarted) {
                log("no ad started within 20 seconds; giving up");
                break;
            }
            if (walkEntry(adOrder[static_cast<size_t>(actualAd)])) break;
            ++actualAd;
        }
    }
    // A show operation may have finished the request already (an ad that ends at once).
    if (answerSerial_ != serial) return;
    online = VMNetwork::VMOnline();
    bool first = !adStarted;
    // An ad still on screen keeps its request, offline or not.
    bool second = adSeen || (!online && !VelmoraNoConnectionStarted && !adStarted);
    if (!first && !second) return;
    bool answer = incentive ? isRewarded : adSeen;
    if (first) {
        showBannersAndQuitMenu();
        endRequest();
        AudioListener::setPause(false);
    }
    if (second) secondEnding();
    // Last, because the receiver may ask for the next ad inside the answer.
    if (first) sendAnswer(answer);
}

// True when the entry was served (its show operation was called).
bool AdPlayer::walkEntry(const std::string& name) {
    auto networkEntry = [&](AdSlot slot, bool flag, bool needsId) {
        if (incentive || !flag) return false;
        if (needsId && slotIdEmpty(slot)) return false;
        if (!slotHasAd(slot)) {
            createAndLoadSlot(slot);
            return false;
        }
        if (!(slotLoaded(slot) || adStarted)) return false;
        hideBannersAndQuitMenu();
        showSlot(slot);
        return true;
    };
    if (name == "admobincentive") {
        if (!incentive || !AdmobIncentiveActive) return false;
        if (!adMobIncentive) {
            CreateAndLoadIncentive();
            return false;
        }
        if (!(adMobIncentive->isLoaded() || adStarted)) return false;
        hideBannersAndQuitMenu();
        AdmobIncentive();
        return true;
    }
    if (name == "admobinterstitial") return networkEntry(AdSlot::AdmobInterstitial, AdmobActive, false);
    if (name == "adxinterstitial") return networkEntry(AdSlot::Adx0, AdxActive, false);
    if (name == "adxinterstitial1") return networkEntry(AdSlot::Adx1, AdxActive1, true);
    if (name == "adxinterstitial2") return networkEntry(AdSlot::Adx2, AdxActive2, true);
    if (name == "adxinterstitial3") return networkEntry(AdSlot::Adx3, AdxActive3, true);
    if (name == "windowsinterstitial") {
        if (incentive || !WindowsInterstitalActive || !InterstitialWindowsReady) return false;
        hideBannersAndQuitMenu();
        WindowsInterstitial();
        return true;
    }
    if (name == "velmorainterstitial") {
        velmoraInterstitial* house = houseInterstitial();
        if (incentive || !VelmoraInterstitialActive || !house || house->isReady.empty()) return false;
        hideBannersAndQuitMenu();
        VelmoraInterstitial();
        return true;
    }
    // Empty, "vungle" and unknown names.
    return false;
}

void AdPlayer::secondEnding() {
    endRequest();
    if (setQuitMenu) showBannersAndQuitMenu();
}

// The waterfall resumes once per network ad: whichever of the return from pause and the
// network's "closed" comes first does it, the other finds no ad running.
void AdPlayer::resumeAfterNetworkAd() {
    if (!adStarted || !isNetworkSlot(runningSlot_)) return;
    backFromPause = false;
    delayFrames = 0;
    AdSlot slot = runningSlot_;
    const int serial = answerSerial_;
    // Offline the walk would not reach the ad's entry; its completion needs no network.
    if (!VMNetwork::VMOnline()) showSlot(slot);
    internalShowAd();
    // The order may have changed under the running ad (start-up list); finish it directly.
    if (answerSerial_ == serial && adStarted && runningSlot_ == slot) {
        kLog.warning("the running ad's entry was not found on return; completing it");
        showSlot(slot);
        internalShowAd();
    }
}

std::vector<Component*> AdPlayer::uiInputReceivers() const {
    std::vector<Component*> out;
    for (ui::GraphicRaycaster* r : SceneObject::findObjectsOfType<ui::GraphicRaycaster>()) out.push_back(r);
    return out;
}

bool AdPlayer::isNetworkSlot(AdSlot slot) const {
    return slot != AdSlot::None && slot != AdSlot::House && slot != AdSlot::NoConnection;
}

void AdPlayer::onAppPause(bool paused) {
    if (duplicate_ || paused || VelmoraNoConnectionStarted) return;
    if (adStarted) AudioListener::setPause(true);
    backFromPause = true;
    if (adStarted && delayFrames == 0 && isNetworkSlot(runningSlot_)) resumeAfterNetworkAd();
}

void AdPlayer::onUpdate() {
    if (duplicate_) return;
    ScreenOrientation o = Screen::orientation();
    if (o != actualOrientation && !firstScene()) {
        std::string text = orientationName(o);
        log("orientation changed to " + text + ": rebuilding the slots");
        for (AdSlot slot : kNetworkSlots) {
            if (!slotFlag(slot)) continue;
            if (slot == AdSlot::AdmobIncentive) OnRotateAdmobInc(text);
            else rotateSlot(slot, text);
        }
        actualOrientation = o;
    }
    // The countdown after the return from a network ad. It runs while the app is in front only
    // (as on a phone, where no frame runs in the background), and also while the slots are
    // stopped so that a running ad still ends.
    if (showTheAd || App::isPaused() || !isNetworkSlot(runningSlot_)) return;
    if (adStarted && delayFrames > 0 && backFromPause) {
        --delayFrames;
        if (delayFrames < 2) resumeAfterNetworkAd();
    }
    if (!showTheAd && adStarted && delayFrames == 0 && backFromPause) resumeAfterNetworkAd();
}

bool AdPlayer::blackScreenDrawn() const { return blackScreenFrame_ == Time::frameCount(); }

void AdPlayer::onGui() {
    if (duplicate_ || !adStarted || interstitialNoBackground) return;
    if (!blackTexture) {
        blackTexture = std::make_shared<Texture2D>(1, 1);
        blackTexture->setPixel(0, 0, Color(0, 0, 0, 1));
    }
    ui::GUI::setDepth(kBlackScreenDepth);
    ui::GUI::drawTexture(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                         blackTexture);
    blackScreenFrame_ = Time::frameCount();
}

void AdPlayer::onAppQuit() {
    if (duplicate_) return;
    for (AdSlot slot : kNetworkSlots) {
        if (slot == AdSlot::AdmobIncentive) AdmobIncentiveStop();
        else stopSlot(slot);
    }
}

// ---------------------------------------------------------------------------------------------
// Banners, quit menu, quit controller

void AdPlayer::hideBannersAndQuitMenu() {
    if (loadingActivated) return;
    loadingActivated = true;
    if (SceneObject* menu = SceneObject::find("Quit Menu"); menu && menu->activeInHierarchy()) {
        menu->sendMessage("doNotShowResume", true, false);
        menu->setActive(false);
        quitMenuObject = menu;
        myQuitMenu = menu;
        setQuitMenu = true;
    }
    if (SceneObject* manager = SceneObject::find("VelmoraAdsManager")) manager->sendMessage("deactivateAds", {}, false);
}

void AdPlayer::showBannersAndQuitMenu() {
    if (SceneObject* manager = SceneObject::find("VelmoraAdsManager")) manager->sendMessage("activateAds", {}, false);
    if (setQuitMenu && myQuitMenu) {
        Ref<SceneObject> menu = myQuitMenu;
        startRoutine([](Ref<SceneObject> m) -> Routine {
            co_await SecondsRealtime{kQuitMenuRestoreSeconds};
            if (m) m->setActive(true);
        }(menu));
    }
    setQuitMenu = false;
    myQuitMenu = nullptr;
    quitMenuObject = nullptr;
}

void AdPlayer::hideQuitController() {
    if (SceneObject* qc = SceneObject::find("QuitController"); qc && qc->activeInHierarchy()) {
        qc->setActive(false);
        quitControllerObject = qc;
        setQuitButtonController = true;
    }
}

void AdPlayer::restoreQuitControllerLater() {
    if (!setQuitButtonController) return;
    Ref<SceneObject> qc = quitControllerObject;
    setQuitButtonController = false;
    quitControllerObject = nullptr;
    startRoutine([](Ref<SceneObject> o) -> Routine {
        co_await Seconds{kQuitMenuRestoreSeconds};
        if (o) o->setActive(true);
    }(qc));
}

// ---------------------------------------------------------------------------------------------
// Own interstitials

void AdPlayer::VelmoraInterstitial() {
    if (!VelmoraInterstitialActive || adSeen) return;
    if (!adStarted) {
        velmoraInterstitial* house = houseInterstitial();
        // Offline, the house ad is not started; a missing or unready one neither.
        if (!VMNetwork::VMOnline() || !house || house->isReady.empty()) return;
        hideQuitController();
        interstitialNoBackground = true;
        adStarted = true;
        runningSlot_ = AdSlot::House;
        ++adsShown_;
        log("house interstitial starts");
        house->showVmInterstitial();
        return;
    }
    // Its close always ends the request, online or not.
    if (runningSlot_ != AdSlot::House) return;
    interstitialNoBackground = false;
    adStarted = false;
    runningSlot_ = AdSlot::None;
    ++actualAd;
    adSeen = true;
    velmoraInterstitial* house = houseInterstitial();
    std::string shown = house ? house->myRedirectFilename : std::string();
    loadingActivated = false;
    restoreQuitControllerLater();
    const int request = requestSerial_;
    internalShowAd();
    startRoutine(adPlayedLog("velmorainterstitial", shown));
    if (requestSerial_ == request) AudioListener::setPause(false);
}

void AdPlayer::VelmoraNoConnection() {
    if (!VelmoraNoConnectionActive || adSeen) return;
    if (!adStarted) {
        velmoraNoConnection* offline = offlineInterstitial();
        if (!offline) return;
        // It would show nothing (premium edition, a paused game): the request is left to end at
        // once, answered "no ad seen", and nothing is logged as played.
        if (offline->showsNothing()) {
            log("offline interstitial: nothing to show");
            return;
        }
        hideQuitController();
        interstitialNoBackground = true;
        VelmoraNoConnectionStarted = true;
        adStarted = true;
        runningSlot_ = AdSlot::NoConnection;
        ++adsShown_;
        log("offline interstitial starts");
        offline->showNoConnectionInterstitial();
        return;
    }
    if (runningSlot_ != AdSlot::NoConnection) return;
    interstitialNoBackground = false;
    adStarted = false;
    VelmoraNoConnectionStarted = false;
    runningSlot_ = AdSlot::None;
    ++actualAd;
    adSeen = true;
    loadingActivated = false;
    restoreQuitControllerLater();
    const int request = requestSerial_;
    internalShowAd();
    startRoutine(adPlayedLog("velmoranoconnection", "no connection interstitial shown"));
    if (requestSerial_ == request) AudioListener::setPause(false);
}

}  // namespace cc

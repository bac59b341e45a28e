// The network slots: the AdMob interstitial, the shared AdMob rewarded video, four Adx
// interstitials and the Windows hook. Loads are staggered 0.2 s apart; shows follow the
// two-phase contract of the orchestrator.
#include <algorithm>
#include <utility>

#include "framework/ads/AdPlayer.h"
#include "framework/ads/AdRequestTargeting.h"
#include "framework/core/GlobalVariables.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Time.h"
#include "platform/services/MobileAds.h"

namespace cc {

namespace {
// Takes each network slot through one cycle: create the ad, subscribe to its events, load it at a
// staggered time, show it, and load again once it was seen. interstitialSlot maps a slot to the
// player's members, so one set of functions serves all the interstitials; the rewarded video has
// its own branches because its ad object is shared. A show function works in two calls: the first
// starts the ad and sets adStarted and runningSlot_, the second clears them, sets adSeen and logs
// the ad. Close events go through slotClosed, which accepts only the running slot.
const Logger kLog("VAD ");
constexpr float kLoadSpacing = 0.2f;
constexpr int kMaxReloadsAfterFailure = 5;
constexpr int kNetworkAdDelayFrames = 3;
}  // namespace

using SlotHandler = void (AdPlayer::*)(const AdEvent&);

// A view of one interstitial slot, built anew on each lookup. It has no state of its own: the
// pointers lead to members of the player, so a write through them changes the player, and a copy
// stays usable as long as the player lives.
struct AdPlayer::InterstitialSlot {
    const char* name;     // in the log
    const char* network;  // in the played log
    bool* flag;
    std::string* id;
    std::shared_ptr<InterstitialAd>* ad;
    int* retries;
    // Marks the slots that AdxExcludeWithBadDevice switches off on weak devices.
    bool adx;
    // True for Adx1 to Adx3, which are skipped while their id is empty. The other two get a
    // standard id from fillEmptyIds instead.
    bool needsId;
    SlotHandler loaded, failed, opened, closed, left;
};

AdPlayer::InterstitialSlot AdPlayer::interstitialSlot(AdSlot slot) {
    switch (slot) {
        case AdSlot::Adx0:
            return {"adxinterstitial", "adx", &AdxActive, &adxPublisherId, &adxInterstitial, &correctErrorsTimesAdx,
                    true, false, &AdPlayer::AdxHandleInterstitialLoaded, &AdPlayer::AdxHandleInterstitialFailedToLoad,
                    &AdPlayer::AdxHandleInterstitialOpened, &AdPlayer::AdxHandleInterstitialClosed,
                    &AdPlayer::AdxHandleInterstitialLeftApplication};
        case AdSlot::Adx1:
            return {"adxinterstitial1", "adx", &AdxActive1, &adxPublisherId1, &adxInterstitial1,
                    &correctErrorsTimesAdx1, true, true, &AdPlayer::AdxHandleInterstitialLoaded1,
                    &AdPlayer::AdxHandleInterstitialFailedToLoad1, &AdPlayer::AdxHandleInterstitialOpened1,
                    &AdPlayer::AdxHandleInterstitialClosed1, &AdPlayer::AdxHandleInterstitialLeftApplication1};
        case AdSlot::Adx2:
            return {"adxinterstitial2", "adx", &AdxActive2, &adxPublisherId2, &adxInterstitial2,
                    &correctErrorsTimesAdx2, true, true, &AdPlayer::AdxHandleInterstitialLoaded2,
                    &AdPlayer::AdxHandleInterstitialFailedToLoad2, &AdPlayer::AdxHandleInterstitialOpened2,
                    &AdPlayer::AdxHandleInterstitialClosed2, &AdPlayer::AdxHandleInterstitialLeftApplication2};
        case AdSlot::Adx3:
            return {"adxinterstitial3", "adx", &AdxActive3, &adxPublisherId3, &adxInterstitial3,
                    &correctErrorsTimesAdx3, true, true, &AdPlayer::AdxHandleInterstitialLoaded3,
                    &AdPlayer::AdxHandleInterstitialFailedToLoad3, &AdPlayer::AdxHandleInterstitialOpened3,
                    &AdPlayer::AdxHandleInterstitialClosed3, &AdPlayer::AdxHandleInterstitialLeftApplication3};
        // Every slot without a case of its own ends up here, including AdmobIncentive. Code that
        // may be handed the rewarded slot therefore has to branch off before the lookup, or it
        // would work on the AdMob interstitial.
        default:
            return {"admobinterstitial", "admob", &AdmobActive, &adMobPublisherId, &adMobInterstitial,
                    &correctErrorsTimesAdmob, false, false, &AdPlayer::HandleInterstitialLoaded,
                    &AdPlayer::HandleInterstitialFailedToLoad, &AdPlayer::HandleInterstitialOpened,
                    &AdPlayer::HandleInterstitialClosed, &AdPlayer::HandleInterstitialLeftApplication};
    }
}

// Returns a reference to the player's own switch, so callers can assign through it as well as read
// it.
bool& AdPlayer::slotFlag(AdSlot slot) {
    return slot == AdSlot::AdmobIncentive ? AdmobIncentiveActive : *interstitialSlot(slot).flag;
}
const char* AdPlayer::slotName(AdSlot slot) {
    return slot == AdSlot::AdmobIncentive ? "admobincentive" : interstitialSlot(slot).name;
}

// Reads and clears each switch in one step. The saved values sit at the same index as their slot
// in kNetworkSlots, which restoreFlagsFromOrder relies on.
AdPlayer::ConfiguredNetworks AdPlayer::switchNetworksOff() {
    ConfiguredNetworks configured;
    configured.vungle = std::exchange(VungleActive, false);
    for (size_t i = 0; i < kNetworkSlots.size(); ++i) configured.slots[i] = std::exchange(slotFlag(kNetworkSlots[i]), false);
    return configured;
}

// Gives a network its configured value back only if the list names it; the others keep the value
// they have, which is off after switchNetworksOff. The list cannot turn on what the configuration
// had off: with AdmobActive configured false, an entry "admobinterstitial" still leaves it false.
void AdPlayer::restoreFlagsFromOrder(const ConfiguredNetworks& configured) {
    // The whole start-up list counts: a request served while start-up waited (for the birth
    // year) leaves its walk position behind, and that position means nothing in this new list.
    for (const std::string& entry : adOrder) {
        if (entry.empty()) continue;
        if (entry == "vungle") VungleActive = configured.vungle;
        for (size_t i = 0; i < kNetworkSlots.size(); ++i)
            if (entry == slotName(kNetworkSlots[i])) slotFlag(kNetworkSlots[i]) = configured.slots[i];
    }
}

// Runs after the switches are settled, since a slot that is off here gets no ad object. The array
// order is also the order in which the loads are spaced out.
void AdPlayer::createNetworkSlots() {
    for (AdSlot slot : kNetworkSlots)
        if (slotFlag(slot)) createAndLoadSlot(slot);
}

bool AdPlayer::slotIdEmpty(AdSlot slot) { return interstitialSlot(slot).id->empty(); }
bool AdPlayer::slotHasAd(AdSlot slot) { return *interstitialSlot(slot).ad != nullptr; }
bool AdPlayer::slotLoaded(AdSlot slot) {
    const auto& ad = *interstitialSlot(slot).ad;
    return ad && ad->isLoaded();
}

// ---------------------------------------------------------------------------------------------
// Ids

void AdPlayer::fillEmptyIds() {
    auto standard = [](std::string& id, const char* field, const char* fallback) {
        if (!id.empty()) return;
        if (App::isEditor()) kLog.warning(std::string(field) + " is empty; the standard id is used");
        id = fallback;
    };
    // Has to come first: the three store ids below fall back to this one, so it must already be
    // filled.
    standard(adMobPublisherId, "adMobPublisherId", kDefaultAdmobId);
    standard(adMobPublisherIdAmazon, "adMobPublisherIdAmazon", adMobPublisherId.c_str());
    standard(adMobPublisherIdSamsung, "adMobPublisherIdSamsung", adMobPublisherId.c_str());
    standard(adMobPublisherIdHuawei, "adMobPublisherIdHuawei", adMobPublisherId.c_str());
    standard(adxPublisherId, "adxPublisherId", kDefaultAdxId);
    // Overrides a configured id as well, and only for the first Adx slot.
    if (testAdx) adxPublisherId = kTestAdxId;
    // The rewarded video has no standard id; an empty one stays empty and is merely reported in
    // the editor.
    if (adMobIncentivePublisherId.empty() && App::isEditor()) kLog.warning("adMobIncentivePublisherId is empty");
}

// Depends on fillEmptyIds having run: before that, an empty store id would overwrite a configured
// general one. A build id that names none of the stores keeps the general id, and if it names
// several, the last match below wins.
void AdPlayer::chooseStoreAdmobId() {
    GlobalVariables* g = GlobalVariables::find();
    if (!g) return;
    const std::string& build = g->global_app_build_id;
    if (build.find("amazon") != std::string::npos) adMobPublisherId = adMobPublisherIdAmazon;
    if (build.find("samsung") != std::string::npos) adMobPublisherId = adMobPublisherIdSamsung;
    if (build.find("huawei") != std::string::npos) adMobPublisherId = adMobPublisherIdHuawei;
}

// With age verification on, age 0 gives false and 1990 gives true. With it off, finding the global
// object is enough.
bool AdPlayer::audienceKnown() const { return globalFound_ && (!ageVerification || age > 0); }

AdRequest AdPlayer::buildRequest() const {
    GlobalVariables* g = GlobalVariables::find();
    AdTargeting t;
    t.familyApp = familyApp;
    // Without a global object the child-directed tag is false.
    t.childDirectedTreatment = g && g->TagForChildDirectedTreatment;
    t.over13 = over13;
    t.over16 = over16;
    // age is a birth year, so the current year goes along with it.
    t.birthYear = age;
    t.currentYear = Time::currentYear();
    return buildTargetedRequest(t);
}

// ---------------------------------------------------------------------------------------------
// Create and load

void AdPlayer::subscribeSlot(AdSlot slot) {
    if (slot == AdSlot::AdmobIncentive) {
        // The shared object keeps its handlers; subscribing again would double every event.
        if (!adMobIncentive || incentiveSubscribedTo_ == adMobIncentive.get()) return;
        // Kept only to compare identities. AdmobIncentiveStop does not clear it, so a restart that
        // gets the same shared object back does not subscribe a second time.
        incentiveSubscribedTo_ = adMobIncentive.get();
        adMobIncentive->subscribe(this, [this](const AdEvent& e) {
            switch (e.kind) {
                case AdEventKind::Loaded: HandleIncentiveLoaded(e); break;
                case AdEventKind::FailedToLoad: HandleIncentiveFailedToLoad(e); break;
                case AdEventKind::Opening: HandleIncentiveOpened(e); break;
                case AdEventKind::Closed: HandleIncentiveClosed(e); break;
                case AdEventKind::LeftApplication: HandleIncentiveLeftApplication(e); break;
                case AdEventKind::Rewarded: HandleRewardBasedVideoRewarded(e); break;
            }
        });
        return;
    }
    // The handler below captures this view by value, because the local is gone by the time events
    // arrive. A rebuilt slot has a new ad object, so subscribing again does not double its events.
    InterstitialSlot s = interstitialSlot(slot);
    if (!*s.ad) return;
    (*s.ad)->subscribe(this, [this, s](const AdEvent& e) {
        switch (e.kind) {
            case AdEventKind::Loaded: (this->*s.loaded)(e); break;
            case AdEventKind::FailedToLoad: (this->*s.failed)(e); break;
            case AdEventKind::Opening: (this->*s.opened)(e); break;
            case AdEventKind::Closed: (this->*s.closed)(e); break;
            case AdEventKind::LeftApplication: (this->*s.left)(e); break;
            case AdEventKind::Rewarded: break;
        }
    });
}

// Reserves the next free load time and starts a routine that waits for it. The request is built
// now, so it carries the audience data known at scheduling, not at loading.
void AdPlayer::scheduleLoad(AdSlot slot) {
    // Repeated here because the second phase of AdmobIncentive and OnRotateAdmobInc come here
    // without passing the check in the create functions.
    if (!audienceKnown()) return;
    // Three calls at time 10.0 with nothing pending get 10.2, 10.4 and 10.6. A later call at 50.0
    // gets 50.2, as the old reservation has passed.
    float t = std::max(Time::realtimeSinceStartup(), waitTimeUntilStarInitGoogle) + kLoadSpacing;
    waitTimeUntilStarInitGoogle = t;
    AdRequest request = buildRequest();
    if (slot == AdSlot::AdmobIncentive) {
        if (!adMobIncentive) return;
        // Everything is passed as a parameter, not captured: parameters are copied into the
        // coroutine's frame, while captures would sit in the temporary lambda, which is gone after
        // this statement although the routine still waits.
        startRoutine([](std::shared_ptr<RewardBasedVideoAd> ad, AdRequest req, std::string id, float at) -> Routine {
            while (Time::realtimeSinceStartup() < at) co_await NextFrame{};
            ad->loadAd(req, id);
        }(adMobIncentive, std::move(request), adMobIncentivePublisherId, t));
        return;
    }
    std::shared_ptr<InterstitialAd> ad = *interstitialSlot(slot).ad;
    if (!ad) return;
    startRoutine([](std::shared_ptr<InterstitialAd> a, AdRequest req, float at) -> Routine {
        while (Time::realtimeSinceStartup() < at) co_await NextFrame{};
        // The slot may have been stopped or rebuilt during the wait. The routine's pointer keeps
        // the object in memory, but a destroyed ad must not be loaded.
        if (!a->isDestroyed()) a->loadAd(req);
    }(ad, std::move(request), t));
}

// The one way to build an interstitial slot, used at start-up, on restart, on rotation, after a
// failed load and after an ad was seen. It replaces whatever ad the slot holds.
void AdPlayer::createAndLoadSlot(AdSlot slot) {
    if (slot == AdSlot::AdmobIncentive) {
        CreateAndLoadIncentive();
        return;
    }
    InterstitialSlot s = interstitialSlot(slot);
    if (s.needsId && s.id->empty()) return;
    if (!audienceKnown()) {
        log(std::string(s.name) + ": not created before the user's age is known");
        return;
    }
    // Turning the flag off, and not just returning, makes later shows, rotations and restarts skip
    // the slot too.
    if (s.adx && isWeakDevice() && AdxExcludeWithBadDevice) {
        *s.flag = false;
        return;
    }
    // Must precede the assignment below, which would otherwise drop the old ad without destroying
    // it, or lose the one still on screen.
    releaseSlotAd(slot);
    *s.ad = MobileAds::createInterstitial(*s.id);
    // Subscribed before the load is scheduled, so no load result can arrive without a listener.
    subscribeSlot(slot);
    scheduleLoad(slot);
    log(std::string(s.name) + ": created, load scheduled");
}

void AdPlayer::CreateAndLoadInterstitial() { createAndLoadSlot(AdSlot::AdmobInterstitial); }
void AdPlayer::AdxCreateAndLoadInterstitial() { createAndLoadSlot(AdSlot::Adx0); }
void AdPlayer::AdxCreateAndLoadInterstitial1() { createAndLoadSlot(AdSlot::Adx1); }
void AdPlayer::AdxCreateAndLoadInterstitial2() { createAndLoadSlot(AdSlot::Adx2); }
void AdPlayer::AdxCreateAndLoadInterstitial3() { createAndLoadSlot(AdSlot::Adx3); }

// Fetches the shared rewarded ad and loads it. Unlike the interstitials there is no old ad to
// release, and on repeated calls subscribeSlot does nothing for an object it already listens to.
void AdPlayer::CreateAndLoadIncentive() {
    if (!audienceKnown()) {
        log("admobincentive: not created before the user's age is known");
        return;
    }
    if (isWeakDevice() && AdmobIncentiveExcludeWithBadDevices) {
        // Both switches go off because requestForm asks the server for rewarded ads if either one
        // is set.
        AdmobIncentiveActive = false;
        AdmobIncentiveActiveIOS = false;
        return;
    }
    adMobIncentive = MobileAds::rewardBasedVideo();
    subscribeSlot(AdSlot::AdmobIncentive);
    scheduleLoad(AdSlot::AdmobIncentive);
    log("admobincentive: load scheduled");
}

// ---------------------------------------------------------------------------------------------
// Show (two phases)

void AdPlayer::showSlot(AdSlot slot) {
    if (slot == AdSlot::AdmobIncentive) {
        AdmobIncentive();
        return;
    }
    InterstitialSlot s = interstitialSlot(slot);
    // adSeen blocks every slot once an ad has been seen, so a request cannot start a second one.
    if (!*s.flag || adSeen) return;
    if (!adStarted) {
        // Leaves adStarted false, so nothing counts as running and another network can still be
        // started.
        if (!*s.ad) return;
        // The running state is set before show(), because slotClosed ignores a close while
        // adStarted is false or another slot is running, even one raised from inside show().
        adStarted = true;
        delayFrames = kNetworkAdDelayFrames;
        // A return from pause before this ad says nothing about its end.
        backFromPause = false;
        runningSlot_ = slot;
        ++adsShown_;
        log(std::string(s.name) + ": show");
        // The local copy keeps the ad alive through show() even if an event handler replaces the
        // slot's ad meanwhile.
        std::shared_ptr<InterstitialAd> ad = *s.ad;
        ad->show();
        return;
    }
    // Second phase: only the slot that started the ad may finish it.
    if (runningSlot_ != slot) return;
    // Cleared before createAndLoadSlot below. Otherwise releaseSlotAd would take the finished ad
    // for one still on screen and keep it instead of destroying it.
    adStarted = false;
    runningSlot_ = AdSlot::None;
    ++actualAd;
    createAndLoadSlot(slot);
    adSeen = true;
    log(std::string(s.name) + ": ad seen");
    startRoutine(adPlayedLog(s.network, ""));
}

void AdPlayer::AdmobInterstitial() { showSlot(AdSlot::AdmobInterstitial); }
void AdPlayer::AdxInterstitial() { showSlot(AdSlot::Adx0); }
void AdPlayer::AdxInterstitial1() { showSlot(AdSlot::Adx1); }
void AdPlayer::AdxInterstitial2() { showSlot(AdSlot::Adx2); }
void AdPlayer::AdxInterstitial3() { showSlot(AdSlot::Adx3); }

// Same two phases as showSlot, for the shared rewarded ad.
void AdPlayer::AdmobIncentive() {
    if (!AdmobIncentiveActive || adSeen) return;
    if (!adStarted) {
        if (!adMobIncentive) return;
        adStarted = true;
        delayFrames = kNetworkAdDelayFrames;
        backFromPause = false;
        // Reset for each ad, so an earlier reward cannot count for this one. The second phase
        // leaves the value that the Rewarded event set.
        isRewarded = false;
        runningSlot_ = AdSlot::AdmobIncentive;
        ++adsShown_;
        log("admobincentive: show");
        std::shared_ptr<RewardBasedVideoAd> ad = adMobIncentive;
        ad->show();
        return;
    }
    if (runningSlot_ != AdSlot::AdmobIncentive) return;
    adStarted = false;
    runningSlot_ = AdSlot::None;
    ++actualAd;
    // The shared object is kept and only loaded again; there is nothing to rebuild.
    scheduleLoad(AdSlot::AdmobIncentive);
    adSeen = true;
    log("admobincentive: ad seen");
    startRoutine(adPlayedLog("admob", ""));
}

// Same two phases again, but showing and loading are left to the host through the event hooks, and
// there is no ad object to check.
void AdPlayer::WindowsInterstitial() {
    if (!WindowsInterstitalActive || adSeen) return;
    if (!adStarted) {
        adStarted = true;
        delayFrames = kNetworkAdDelayFrames;
        backFromPause = false;
        runningSlot_ = AdSlot::Windows;
        ++adsShown_;
        if (ShowWindowsInterstitialEvent) {
            ShowWindowsInterstitialEvent(*this);
            // User-interface input stays off while the host's ad is up.
            grObjects.clear();
            for (Component* c : uiInputReceivers())
                if (c->enabled()) {
                    c->setEnabled(false);
                    // Only receivers that were enabled are remembered, so the second phase does
                    // not switch on one that was off before the ad.
                    grObjects.emplace_back(c);
                }
        }
        return;
    }
    if (runningSlot_ != AdSlot::Windows) return;
    adStarted = false;
    runningSlot_ = AdSlot::None;
    ++actualAd;
    // A receiver may have been destroyed while the ad was up, hence the check on each reference.
    for (Ref<Component>& c : grObjects)
        if (c) c->setEnabled(true);
    grObjects.clear();
    // Cleared before the host is asked for the next ad, so a handler that sets it again is not
    // overwritten.
    InterstitialWindowsReady = false;
    if (RequestWindowsInterstitialEvent) RequestWindowsInterstitialEvent(*this);
    adSeen = true;
    startRoutine(adPlayedLog("windows", ""));
}

// Any status ends the ad, whatever its text. slotClosed ignores the call unless a Windows ad is
// running.
void AdPlayer::InterstitialStatusResult(const std::string& status) {
    log("windows interstitial status " + status);
    if (CloseWindowsInterstitialEvent) CloseWindowsInterstitialEvent(*this);
    slotClosed(AdSlot::Windows);
}

// An error ends the ad like a close does, but without calling the host's close hook.
void AdPlayer::InterstitialErrorReceived(const std::string& error) {
    log("windows interstitial error " + error);
    slotClosed(AdSlot::Windows);
}

// ---------------------------------------------------------------------------------------------
// Events

void AdPlayer::slotClosed(AdSlot slot) {
    // A late or repeated close of an ad that is over changes nothing.
    if (!adStarted || runningSlot_ != slot) return;
    // On iOS a close is acted on even while the app is paused. Elsewhere a close during pause only
    // clears the delay and leaves the ending to the return from pause.
    bool ios = App::platform() == RuntimePlatform::IPhonePlayer;
    if (App::isPaused() && !ios) {
        // Still in the background: the return from pause finishes the ad at once.
        delayFrames = 0;
        backFromPause = false;
        return;
    }
    resumeAfterNetworkAd();
}

// Common handler behind all the slots' event methods. Only a close can end the running ad; loads,
// openings and leaving the app are just logged.
void AdPlayer::onSlotEvent(AdSlot slot, const AdEvent& e) {
    const char* name = slot == AdSlot::AdmobIncentive ? "admobincentive" : interstitialSlot(slot).name;
    switch (e.kind) {
        case AdEventKind::Loaded:
        case AdEventKind::Opening:
        case AdEventKind::LeftApplication:
            log(std::string(name) + ": " + adEventName(e.kind));
            break;
        case AdEventKind::FailedToLoad: {
            int& retries = slot == AdSlot::AdmobIncentive ? correctErrorsTimesAdmobIncentive
                                                          : *interstitialSlot(slot).retries;
            // Logged before the reload, which releases the ad that sent this event.
            log(std::string(name) + ": failed to load: " + e.message);
            // The counter starts at 0, so the first five failures each trigger a reload and the
            // sixth does not. Each slot has its own counter, so one failing network does not use
            // up another's attempts.
            if (retries < kMaxReloadsAfterFailure) {
                createAndLoadSlot(slot);
                ++retries;
            }
            break;
        }
        case AdEventKind::Closed:
            log(std::string(name) + ": closed");
            slotClosed(slot);
            break;
        case AdEventKind::Rewarded:
            // Only noted here; the ad still ends with its close event.
            if (slot == AdSlot::AdmobIncentive) isRewarded = true;
            break;
    }
}

// These methods only add the slot to the event. The interstitial ones are reached through the
// pointers in interstitialSlot, so the slot named here has to match the table entry that lists the
// method.
void AdPlayer::HandleInterstitialLoaded(const AdEvent& e) { onSlotEvent(AdSlot::AdmobInterstitial, e); }
void AdPlayer::HandleInterstitialFailedToLoad(const AdEvent& e) { onSlotEvent(AdSlot::AdmobInterstitial, e); }
void AdPlayer::HandleInterstitialOpened(const AdEvent& e) { onSlotEvent(AdSlot::AdmobInterstitial, e); }
void AdPlayer::HandleInterstitialClosed(const AdEvent& e) { onSlotEvent(AdSlot::AdmobInterstitial, e); }
void AdPlayer::HandleInterstitialLeftApplication(const AdEvent& e) { onSlotEvent(AdSlot::AdmobInterstitial, e); }
// The rewarded video's methods are called directly from subscribeSlot, as it has no entry in the
// table.
void AdPlayer::HandleIncentiveLoaded(const AdEvent& e) { onSlotEvent(AdSlot::AdmobIncentive, e); }
void AdPlayer::HandleIncentiveFailedToLoad(const AdEvent& e) { onSlotEvent(AdSlot::AdmobIncentive, e); }
void AdPlayer::HandleIncentiveOpened(const AdEvent& e) { onSlotEvent(AdSlot::AdmobIncentive, e); }
void AdPlayer::HandleIncentiveClosed(const AdEvent& e) { onSlotEvent(AdSlot::AdmobIncentive, e); }
void AdPlayer::HandleIncentiveLeftApplication(const AdEvent& e) { onSlotEvent(AdSlot::AdmobIncentive, e); }
void AdPlayer::HandleRewardBasedVideoRewarded(const AdEvent& e) { onSlotEvent(AdSlot::AdmobIncentive, e); }
void AdPlayer::AdxHandleInterstitialLoaded(const AdEvent& e) { onSlotEvent(AdSlot::Adx0, e); }
void AdPlayer::AdxHandleInterstitialFailedToLoad(const AdEvent& e) { onSlotEvent(AdSlot::Adx0, e); }
void AdPlayer::AdxHandleInterstitialOpened(const AdEvent& e) { onSlotEvent(AdSlot::Adx0, e); }
void AdPlayer::AdxHandleInterstitialClosed(const AdEvent& e) { onSlotEvent(AdSlot::Adx0, e); }
void AdPlayer::AdxHandleInterstitialLeftApplication(const AdEvent& e) { onSlotEvent(AdSlot::Adx0, e); }
void AdPlayer::AdxHandleInterstitialLoaded1(const AdEvent& e) { onSlotEvent(AdSlot::Adx1, e); }
void AdPlayer::AdxHandleInterstitialFailedToLoad1(const AdEvent& e) { onSlotEvent(AdSlot::Adx1, e); }
void AdPlayer::AdxHandleInterstitialOpened1(const AdEvent& e) { onSlotEvent(AdSlot::Adx1, e); }
void AdPlayer::AdxHandleInterstitialClosed1(const AdEvent& e) { onSlotEvent(AdSlot::Adx1, e); }
void AdPlayer::AdxHandleInterstitialLeftApplication1(const AdEvent& e) { onSlotEvent(AdSlot::Adx1, e); }
void AdPlayer::AdxHandleInterstitialLoaded2(const AdEvent& e) { onSlotEvent(AdSlot::Adx2, e); }
void AdPlayer::AdxHandleInterstitialFailedToLoad2(const AdEvent& e) { onSlotEvent(AdSlot::Adx2, e); }
void AdPlayer::AdxHandleInterstitialOpened2(const AdEvent& e) { onSlotEvent(AdSlot::Adx2, e); }
void AdPlayer::AdxHandleInterstitialClosed2(const AdEvent& e) { onSlotEvent(AdSlot::Adx2, e); }
void AdPlayer::AdxHandleInterstitialLeftApplication2(const AdEvent& e) { onSlotEvent(AdSlot::Adx2, e); }
void AdPlayer::AdxHandleInterstitialLoaded3(const AdEvent& e) { onSlotEvent(AdSlot::Adx3, e); }
void AdPlayer::AdxHandleInterstitialFailedToLoad3(const AdEvent& e) { onSlotEvent(AdSlot::Adx3, e); }
void AdPlayer::AdxHandleInterstitialOpened3(const AdEvent& e) { onSlotEvent(AdSlot::Adx3, e); }
void AdPlayer::AdxHandleInterstitialClosed3(const AdEvent& e) { onSlotEvent(AdSlot::Adx3, e); }
void AdPlayer::AdxHandleInterstitialLeftApplication3(const AdEvent& e) { onSlotEvent(AdSlot::Adx3, e); }

// ---------------------------------------------------------------------------------------------
// Stop, restart, rotate

void AdPlayer::stopSlot(AdSlot slot) {
    // Reads the interstitial table, so the rewarded video must not come here; AdmobIncentiveStop
    // handles it.
    InterstitialSlot s = interstitialSlot(slot);
    if (s.needsId && s.id->empty()) return;
    releaseSlotAd(slot);
}

// Destroying the ad on screen would drop its "closed", and the request would then have to end
// while the ad is still up (banners and game back under it).
void AdPlayer::releaseSlotAd(AdSlot slot) {
    InterstitialSlot s = interstitialSlot(slot);
    if (!*s.ad) return;
    if (adStarted && runningSlot_ == slot) {
        // Only one replaced ad can be kept. An older one still held is destroyed first, as
        // overwriting the pointer would drop it without destroy().
        dropReplacedAd();
        // Its subscription stays in place and runningSlot_ still names this slot, so its close
        // passes slotClosed as usual.
        replacedOnScreen_ = *s.ad;
        log(std::string(s.name) + ": the ad on screen is kept until it closes");
    } else {
        (*s.ad)->destroy();
    }
    // The slot ends up empty in both cases; an ad on screen now lives on through
    // replacedOnScreen_.
    s.ad->reset();
}

// Does nothing when no replaced ad is held, so it can be called at any time.
void AdPlayer::dropReplacedAd() {
    if (replacedOnScreen_) replacedOnScreen_->destroy();
    replacedOnScreen_.reset();
}

void AdPlayer::AdmobStop() { stopSlot(AdSlot::AdmobInterstitial); }
void AdPlayer::AdxStop() { stopSlot(AdSlot::Adx0); }
void AdPlayer::AdxStop1() { stopSlot(AdSlot::Adx1); }
void AdPlayer::AdxStop2() { stopSlot(AdSlot::Adx2); }
void AdPlayer::AdxStop3() { stopSlot(AdSlot::Adx3); }
// Only lets go of the player's reference. The rewarded ad is shared, so it is not destroyed; until
// a restart, areThereIncentiveAds reports false.
void AdPlayer::AdmobIncentiveStop() { adMobIncentive.reset(); }

void AdPlayer::AdmobRestart() { createAndLoadSlot(AdSlot::AdmobInterstitial); }
void AdPlayer::AdxRestart() { createAndLoadSlot(AdSlot::Adx0); }
void AdPlayer::AdxRestart1() { createAndLoadSlot(AdSlot::Adx1); }
void AdPlayer::AdxRestart2() { createAndLoadSlot(AdSlot::Adx2); }
void AdPlayer::AdxRestart3() { createAndLoadSlot(AdSlot::Adx3); }
void AdPlayer::AdmobIncentiveRestart() { CreateAndLoadIncentive(); }

// Releases the ads of the active interstitial slots and leaves the rewarded video alone. The
// switches stay as they are, because RestartAllInterstitial uses them to tell which slots to build
// again.
void AdPlayer::StopAllInterstitial() {
    if (adstopped) return;
    // Slots 1 to 3 without an id have nothing to stop (stopSlot skips them).
    for (AdSlot slot : kNetworkSlots)
        if (slot != AdSlot::AdmobIncentive && slotFlag(slot)) stopSlot(slot);
    adstopped = true;
    log("all interstitial slots stopped");
}

void AdPlayer::StopOnBadDeviceInterstitial() {
    if (isWeakDevice()) StopAllInterstitial();
}

// Works only after StopAllInterstitial, so a stray call does not throw away ads that are already
// loaded.
void AdPlayer::RestartAllInterstitial() {
    if (!adstopped) return;
    // Slots 1 to 3 without an id are not created (createAndLoadSlot skips them).
    for (AdSlot slot : kNetworkSlots)
        if (slot != AdSlot::AdmobIncentive && slotFlag(slot)) createAndLoadSlot(slot);
    adstopped = false;
    log("interstitial slots restarted");
}

// The order of the checks matters: the pointer is empty before the first load and after
// AdmobIncentiveStop.
bool AdPlayer::areThereIncentiveAds() const { return AdmobIncentiveActive && adMobIncentive && adMobIncentive->isLoaded(); }

// Replaces the ad even if it was already loaded, so the slot has nothing ready until the new load
// finishes. If its ad is on screen, that one stays until it closes.
void AdPlayer::rotateSlot(AdSlot slot, const std::string& orientation) {
    InterstitialSlot s = interstitialSlot(slot);
    if (!*s.flag || (s.needsId && s.id->empty())) return;
    log(std::string(s.name) + ": rebuilt for " + orientation);
    createAndLoadSlot(slot);
}

void AdPlayer::OnRotateAdmob(const std::string& o) { rotateSlot(AdSlot::AdmobInterstitial, o); }
void AdPlayer::OnRotateAdx(const std::string& o) { rotateSlot(AdSlot::Adx0, o); }
void AdPlayer::OnRotateAdx1(const std::string& o) { rotateSlot(AdSlot::Adx1, o); }
void AdPlayer::OnRotateAdx2(const std::string& o) { rotateSlot(AdSlot::Adx2, o); }
void AdPlayer::OnRotateAdx3(const std::string& o) { rotateSlot(AdSlot::Adx3, o); }
void AdPlayer::OnRotateAdmobInc(const std::string& o) {
    if (!AdmobIncentiveActive) return;
    log("admobincentive: requested again for " + o);
    // The pointer is empty after AdmobIncentiveStop, and then the shared ad has to be fetched
    // again. Otherwise a new load is enough.
    if (!adMobIncentive) CreateAndLoadIncentive();
    else scheduleLoad(AdSlot::AdmobIncentive);
}

}  // namespace cc

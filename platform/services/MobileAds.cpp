/*
 * Carries ad events from whichever thread raises them to handlers on the main thread, and works
 * out where banners sit. The MobileAds factories ask the current provider for an ad and then give
 * it the service's shared queue, which raise() pushes into. At the start of each engine frame the
 * service updates the provider and then empties the queue through AdObject::deliver. An ad has to
 * come from these factories, because without a queue its events are dropped.
 */
#include "platform/services/MobileAds.h"

#include <algorithm>
#include <deque>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace cc {

// Events raised by ad objects wait here until the main thread delivers them.
struct AdEventQueue {
    std::mutex mutex;
    std::deque<std::pair<std::weak_ptr<AdObject>, AdEvent>> events;

    // Holds the ad weakly, so a waiting event does not keep an ad alive that the app has let go.
    void push(std::weak_ptr<AdObject> ad, AdEvent e) {
        std::lock_guard lock(mutex);
        events.emplace_back(std::move(ad), std::move(e));
    }
    size_t size() {
        std::lock_guard lock(mutex);
        return events.size();
    }
    // Delivers what was queued when called; events raised by handlers wait for the next call.
    void deliverAll() {
        std::deque<std::pair<std::weak_ptr<AdObject>, AdEvent>> batch;
        {
            // The lock covers only the swap. Handlers run after it is released, because one that
            // raises an event locks this non-recursive mutex again through push() and would
            // otherwise deadlock.
            std::lock_guard lock(mutex);
            batch.swap(events);
        }
        // The locked `ad` keeps the object alive through its own delivery, even if a handler drops
        // the last other reference.
        for (auto& [weak, event] : batch)
            if (auto ad = weak.lock(); ad && !ad->isDestroyed()) ad->deliver(event);
    }
};

namespace {

struct MobileAdsService : EngineSystem {
    Engine* engine = nullptr;
    std::unique_ptr<MobileAdsProvider> provider;
    // Shared with every ad that attachQueue() has seen, so an ad that outlives the service still
    // has a valid queue to push into.
    std::shared_ptr<AdEventQueue> queue = std::make_shared<AdEventQueue>();

    MobileAdsService() {
        engine = Engine::current();
        // Without an engine nothing calls onFrameBegin(), so events then wait for an explicit
        // deliverPendingEvents().
        if (engine) engine->addSystem(this);
    }
    ~MobileAdsService() override {
        if (engine) engine->removeSystem(this);
    }
    void onFrameBegin() override {
        // Updating first lets events raised by update() reach their handlers in the same frame. A
        // provider is not created just for this.
        if (provider) provider->update();
        queue->deliverAll();
    }
    MobileAdsProvider& get() {
        if (!provider) provider = std::make_unique<SimulatedAdNetwork>();
        return *provider;
    }
};

MobileAdsService& service() { return Slots::current().get<MobileAdsService>(); }

}  // namespace

std::string AdRequest::extra(const std::string& key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}
// Tells an extra with an empty value from a missing one, which extra() cannot.
bool AdRequest::hasExtra(const std::string& key) const {
    for (const auto& e : extras)
        if (e.first == key) return true;
    return false;
}

AdRequestBuilder& AdRequestBuilder::addExtra(std::string key, std::string value) {
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
}
AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool tag) {
    request_.tagForChildDirectedTreatment = tag;
    return *this;
}
AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
}

const char* adEventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded: return "loaded";
        case AdEventKind::FailedToLoad: return "failed to load";
        case AdEventKind::Opening: return "opening";
        case AdEventKind::Closed: return "closed";
        case AdEventKind::LeftApplication: return "left application";
        case AdEventKind::Rewarded: return "rewarded";
    }
    return "?";
}

Rect bannerScreenRect(AdSize size, AdPosition position) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A screen that reports no dpi counts as 160, which makes one dp one pixel.
    const float dp = (Screen::dpi() > 0 ? Screen::dpi() : 160.0f) / 160.0f;  // pixels per dp
    Vector2 box{320 * dp, 50 * dp};  // the standard banner, also for a size outside the list
    switch (size) {
        case AdSize::SmartBanner: {
            // On a 1080x1920 screen at 320 dpi, dp is 2 and the height 960 dp, so the banner is 90
            // dp or 180 pixels high; at the bottom it gives Rect(0, 1740, 1080, 180).
            const float heightDp = h / dp;
            box = {w, (heightDp <= 400 ? 32.0f : heightDp <= 720 ? 50.0f : 90.0f) * dp};
            break;
        }
        case AdSize::Banner: box = {320 * dp, 50 * dp}; break;
        case AdSize::MediumRectangle: box = {300 * dp, 250 * dp}; break;
        case AdSize::Leaderboard: box = {728 * dp, 90 * dp}; break;
    }
    // Keeps the box on the screen, so x and y below cannot turn negative: a leaderboard at dp 2
    // wants 1456 pixels and gets 1080 on that screen.
    box.x = std::min(box.x, w);
    box.y = std::min(box.y, h);
    float x = (w - box.x) / 2;
    float y = 0;
    switch (position) {
        case AdPosition::Top: break;
        case AdPosition::Bottom: y = h - box.y; break;
        case AdPosition::TopLeft: x = 0; break;
        case AdPosition::TopRight: x = w - box.x; break;
        case AdPosition::BottomLeft: x = 0; y = h - box.y; break;
        case AdPosition::BottomRight: x = w - box.x; y = h - box.y; break;
        case AdPosition::Center: y = (h - box.y) / 2; break;
    }
    return Rect(x, y, box.x, box.y);
}

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "center";
    }
    return "?";
}

AdObject::AdObject(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
AdObject::~AdObject() = default;

int AdObject::subscribe(Object* owner, AdEventHandler handler) {
    int id = nextHandlerId_++;
    // `owned` records whether an owner was given, since an empty `owner` alone could mean either
    // "never had one" or "gone since".
    handlers_.push_back({id, Ref<Object>(owner), owner != nullptr, std::move(handler)});
    return id;
}

void AdObject::unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void AdObject::raise(AdEvent event) {
    if (queue_) {
        queue_->push(weak_from_this(), std::move(event));
        return;
    }
    Log::warning(std::string("MobileAds: event \"") + adEventName(event.kind) + "\" of an ad object made outside "
                 "the service was dropped");
}

void AdObject::deliver(const AdEvent& event) {
    // Handlers may subscribe, unsubscribe or destroy the ad; work on a copy.
    std::vector<Handler> copy = handlers_;
    for (const Handler& h : copy) {
        if (destroyed_) return;
        if (h.owned && !h.owner) continue;
        // An earlier handler may have unsubscribed this one during the same event, so its id is
        // looked up in the live list. Handlers added meanwhile are not in the copy and first see
        // the next event.
        bool still = false;
        for (const Handler& cur : handlers_) still = still || cur.id == h.id;
        if (still && h.fn) h.fn(event);
    }
    std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
}

MobileAdsProvider& MobileAds::provider() { return service().get(); }

// Replaces and destroys the previous provider; after installing nullptr the next get() makes a
// simulated network.
void MobileAds::install(std::unique_ptr<MobileAdsProvider> p) { service().provider = std::move(p); }

// Runs once the provider has returned the ad, so anything raised while the ad is being created is
// dropped. Repeating it for the shared rewarded video sets the same queue again.
void MobileAds::attachQueue(AdObject* ad) {
    if (ad) ad->queue_ = service().queue;
}

std::shared_ptr<InterstitialAd> MobileAds::createInterstitial(const std::string& adUnitId) {
    auto ad = provider().createInterstitial(adUnitId);
    attachQueue(ad.get());
    return ad;
}
std::shared_ptr<RewardBasedVideoAd> MobileAds::rewardBasedVideo() {
    auto ad = provider().rewardBasedVideo();
    attachQueue(ad.get());
    return ad;
}
std::shared_ptr<BannerView> MobileAds::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto ad = provider().createBanner(adUnitId, size, position);
    attachQueue(ad.get());
    return ad;
}

void MobileAds::deliverPendingEvents() { service().queue->deliverAll(); }
size_t MobileAds::pendingEventCount() { return service().queue->size(); }

}  // namespace cc

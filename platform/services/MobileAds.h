#pragma once
// The mobile-ads service: interstitials, the shared rewarded-video object, banner views and the
// request builder. A phone build binds these to the real SDK by installing its own
// MobileAdsProvider; everywhere else the simulated ad network (SimulatedAdNetwork.h) answers.
//
// Events (loaded, failed to load with a message, opening, closed, leaving the application,
// rewarded) may be raised by a binding on any thread. They are queued and delivered on the main
// thread at the start of the next frame, to handlers whose owner still exists, and never for
// an ad object that has been destroyed since.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cc {

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;  // in the order added
    std::optional<bool> tagForChildDirectedTreatment;          // unset: not tagged either way
    std::vector<std::string> testDevices;

    // The value of the first extra named `key`, or "" when there is none.
    std::string extra(const std::string& key) const;
    bool hasExtra(const std::string& key) const;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addExtra(std::string key, std::string value);
    AdRequestBuilder& tagForChildDirectedTreatment(bool tag);
    AdRequestBuilder& addTestDevice(std::string deviceId);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

enum class AdEventKind { Loaded, FailedToLoad, Opening, Closed, LeftApplication, Rewarded };
const char* adEventName(AdEventKind kind);

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    std::string message;  // failed to load: the network's reason
    std::string rewardType;
    double rewardAmount = 0;
};

using AdEventHandler = std::function<void(const AdEvent&)>;
struct AdEventQueue;

// What interstitials, the rewarded video and banners share: an ad-unit id and events.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    // The handler runs on the main thread while `owner` exists (nullptr: for as long as the ad).
    int subscribe(Object* owner, AdEventHandler handler);
    void unsubscribe(int id);
    size_t subscriberCount() const { return handlers_.size(); }
    bool isDestroyed() const { return destroyed_; }

    // Queues an event for delivery on the main thread; callable from any thread.
    void raise(AdEvent event);

protected:
    explicit AdObject(std::string adUnitId);
    void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }
    void markDestroyed() { destroyed_ = true; }

private:
    friend struct AdEventQueue;
    friend class MobileAds;
    void deliver(const AdEvent& event);
    struct Handler {
        int id;
        Ref<Object> owner;
        bool owned;
        AdEventHandler fn;
    };
    std::string adUnitId_;
    std::vector<Handler> handlers_;
    int nextHandlerId_ = 1;
    bool destroyed_ = false;
    std::shared_ptr<AdEventQueue> queue_;
};

class InterstitialAd : public AdObject {
public:
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Releases the ad; no event of it is delivered afterwards.
    virtual void destroy() = 0;

protected:
    using AdObject::AdObject;
};

// The single rewarded-video object of the SDK.
class RewardBasedVideoAd : public AdObject {
public:
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

protected:
    RewardBasedVideoAd() : AdObject("") {}
    using AdObject::setAdUnitId;
};

enum class AdSize { Banner, SmartBanner, MediumRectangle, Leaderboard };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Where a banner of this size sits on the running screen (pixels, origin top-left), as the SDK
// lays it out: a smart banner spans the width and is 32, 50 or 90 dp high for screens up to
// 400 dp, up to 720 dp or taller; the fixed sizes are centred on their edge.
Rect bannerScreenRect(AdSize size, AdPosition position);
const char* adPositionName(AdPosition position);

class BannerView : public AdObject {
public:
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void destroy() = 0;
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    Rect screenRect() const { return bannerScreenRect(size_, position_); }

protected:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : AdObject(std::move(adUnitId)), size_(size), position_(position) {}

private:
    AdSize size_;
    AdPosition position_;
};

// What a binding implements. update() runs once per frame on the main thread before the queued
// events are delivered.
class MobileAdsProvider {
public:
    virtual ~MobileAdsProvider() = default;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual void update() {}
};

class MobileAds {
public:
    // The running engine's provider: the installed one, else a simulated ad network made on
    // first use.
    static MobileAdsProvider& provider();
    static void install(std::unique_ptr<MobileAdsProvider> provider);

    static std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    static std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo();
    static std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position);

    // Delivers every queued event now (main thread only). The frame start does this anyway;
    // providers call it where an event must reach the app before a later step of theirs.
    static void deliverPendingEvents();
    static size_t pendingEventCount();

private:
    static void attachQueue(AdObject* ad);
};

}  // namespace cc

#pragma once
// The ad network of desktop and headless runs, behind the MobileAds interface. Per ad-unit id it
// decides whether a load fills, how long a load takes, the failure message, how long a shown ad
// stays on screen and how it ends. Showing an ad pauses the app as a phone does (the game's
// frames keep running headless; real time decides when the ad ends) and ending it raises
// "closed" and resumes the app, in the configured order.
//
// Settings come from code (tests) or from a settings file; by default the file
// "simulated-ads.ini" in the app's data directory is read when it exists. Format, one setting
// per line, '#' starts a comment:
//
//   seed = 7                       # optional, before any section: the fill dice
//   [default]                      # applies to every ad-unit id without its own section
//   fill_rate = 0.8                # 0..1, chance that a load fills
//   load_latency = 0.5             # seconds of real time until loaded / failed
//   failure_message = No fill      # the text of the failed-to-load event
//   shown_seconds = 3              # seconds of real time the ad stays on screen
//   close_order = closed-first     # or resume-first
//   closed_lag_frames = 0          # resume-first: frames from the resume to "closed"
//   closed_events = 1              # how often "closed" is raised (0: never, 2: twice)
//   reward = true                  # the rewarded video grants its reward
//   pauses_app = true              # showing takes the app to the background
//   [unit ca-app-pub-0000000000000000/0000000001]
//   fill_rate = 0                  # a unit section starts from the [default] values read so far
//
// Lines that cannot be read are logged with their line number and skipped.
// While an ad is shown the test advert covers the window (SimulatedAdOverlay.h); its close
// button ends it early, else it ends after its shown duration (headless runs just wait).
// A loaded banner that is shown draws as a labelled strip of its size at its edge, and every
// banner load logs one line with its unit, edge and request extras.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "platform/services/MobileAds.h"

namespace cc {

enum class CloseOrder { ClosedFirst, ResumeFirst };

struct SimulatedAdUnit {
    float fillRate = 1.0f;
    double loadLatency = 0.5;
    std::string failureMessage = "No fill";
    double shownSeconds = 3.0;
    CloseOrder closeOrder = CloseOrder::ClosedFirst;
    int closedLagFrames = 0;
    int closedEvents = 1;
    bool reward = true;
    bool pausesApp = true;
};

struct SimulatedLoad {
    std::string format;  // "interstitial", "rewarded" or "banner"
    std::string adUnitId;
    double realtime = 0;
    AdRequest request;
};

class SimulatedAdNetwork : public MobileAdsProvider {
public:
    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;

    // The running engine's simulated network (made on first use); nullptr when a binding for
    // the real SDK is installed.
    static SimulatedAdNetwork* current();

    SimulatedAdUnit& defaults() { return defaults_; }
    void setUnit(const std::string& adUnitId, SimulatedAdUnit unit) { units_[adUnitId] = std::move(unit); }
    const SimulatedAdUnit& unit(const std::string& adUnitId) const;
    void clearUnits() { units_.clear(); }
    void setSeed(uint64_t seed) { rng_.setSeed(seed); }
    bool loadSettingsFile(const std::string& path);
    // Reads settings text; false when any line was rejected (the others still apply).
    bool loadSettingsText(std::string_view text, const std::string& sourceName);

    // What happened so far.
    const std::vector<SimulatedLoad>& loads() const { return loads_; }
    int showCount() const { return shows_; }
    int showCount(const std::string& adUnitId) const;
    bool isShowing() const;
    // Banners on screen now (loaded, shown, not destroyed), with where they sit.
    struct VisibleBanner {
        std::string adUnitId;
        Rect rect;
    };
    std::vector<VisibleBanner> visibleBanners() const;
    std::string showingAdUnit() const;
    // The user closes the ad on screen now / taps it (leaving the application).
    void closeShowingAd();
    void clickShowingAd();

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    void update() override;

    // Internal to the simulated ad objects.
    struct Ad;
    void startLoad(Ad& ad, const std::string& format, const std::string& adUnitId, const AdRequest& request);
    void show(Ad& ad, bool rewarded);

private:
    struct Scheduled;
    void finishShow();
    void setPaused(bool paused);

    SimulatedAdUnit defaults_;
    std::map<std::string, SimulatedAdUnit> units_;
    Random rng_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::vector<SimulatedLoad> loads_;
    std::map<std::string, int> showsPerUnit_;
    int shows_ = 0;
    struct Showing {
        std::weak_ptr<Ad> ad;
        std::string adUnitId;
        SimulatedAdUnit unit;
        double endAt = 0;
        bool rewarded = false;
        bool pausedApp = false;
    };
    std::unique_ptr<Showing> showing_;
    std::vector<Scheduled> scheduled_;
};

}  // namespace cc

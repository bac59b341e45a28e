/*
 * Plays the part of an ad network with timers instead of real ads. A load fixes its outcome and
 * ready time at once, and update() later raises Loaded or FailedToLoad. A show takes the single
 * `showing_` slot, may pause the app, and ends in finishShow() when its time is up. The Sim
 * classes are thin handles that share an Ad state with the network, which holds that state only
 * weakly. Settings come from an ini file, with one set of defaults and optional sections per ad
 * unit.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/SimulatedAdOverlay.h"

namespace cc {

namespace {
const Logger kLog("SimulatedAds: ");
constexpr const char* kSettingsFileName = "simulated-ads.ini";

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}
bool readDouble(const std::string& text, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number from 0 to 1e7, so "5s" fails. Written as !(v >= 0), the test
    // also refuses NaN, which from_chars can parse; the upper limit refuses infinity.
    if (ec != std::errc() || p != text.data() + text.size() || !(v >= 0) || v > 1e7) return false;
    out = v;
    return true;
}
bool readInt(const std::string& text, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < 0 || v > 1000) return false;
    out = v;
    return true;
}
bool readBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "yes") out = true;
    else if (text == "false" || text == "0" || text == "no") out = false;
    else return false;
    return true;
}
// Without an engine time stands at 0, so loads with a latency above 0 never become ready.
double now() { return Engine::current() ? Time::realtimeAsDouble() : 0.0; }
int64_t frame() { return Engine::current() ? Time::frameCount() : 0; }
}  // namespace

// Load and show state of one simulated ad object.
struct SimulatedAdNetwork::Ad {
    // Weak, because the ad object owns this state; a strong pointer back would keep both alive for
    // good.
    std::weak_ptr<AdObject> self;
    bool loading = false;
    bool loaded = false;
    // Decided in startLoad() but acted on only when update() reaches readyAt.
    bool fills = false;
    double readyAt = 0;
    std::string failure;
    bool destroyed = false;
    bool banner = false;
    bool visible = true;  // banners: shown (a banner view shows its ad once loaded unless hidden)
};

// A Closed event held back until a later frame, used when the app resumes before it hears of the
// close.
struct SimulatedAdNetwork::Scheduled {
    std::weak_ptr<AdObject> ad;
    AdEvent event;
    int64_t atFrame = 0;
};

namespace {

class SimInterstitial : public InterstitialAd {
public:
    SimInterstitial(SimulatedAdNetwork& net, const std::string& id, std::shared_ptr<SimulatedAdNetwork::Ad> st)
        : InterstitialAd(id), net_(net), st_(std::move(st)) {}
    void loadAd(const AdRequest& request) override {
        if (!st_->destroyed) net_.startLoad(*st_, "interstitial", adUnitId(), request);
    }
    bool isLoaded() const override { return !st_->destroyed && st_->loaded; }
    void show() override {
        if (!st_->destroyed) net_.show(*st_, false);
    }
    // The state's flag makes update() skip a pending load, and markDestroyed() stops events
    // already queued. A show in progress still runs to its end and resumes the app.
    void destroy() override {
        st_->destroyed = true;
        markDestroyed();
    }

private:
    // A plain reference, so the network must still exist whenever loadAd() or show() is called.
    SimulatedAdNetwork& net_;
    std::shared_ptr<SimulatedAdNetwork::Ad> st_;
};

class SimRewarded : public RewardBasedVideoAd {
public:
    SimRewarded(SimulatedAdNetwork& net, std::shared_ptr<SimulatedAdNetwork::Ad> st) : net_(net), st_(std::move(st)) {}
    void loadAd(const AdRequest& request, const std::string& adUnitId) override {
        // The id of the latest load is kept because SimulatedAdNetwork::show() looks up the unit's
        // settings and counts the show by it.
        setAdUnitId(adUnitId);
        net_.startLoad(*st_, "rewarded", adUnitId, request);
    }
    bool isLoaded() const override { return st_->loaded; }
    void show() override { net_.show(*st_, true); }

private:
    SimulatedAdNetwork& net_;
    std::shared_ptr<SimulatedAdNetwork::Ad> st_;
};

class SimBanner : public BannerView {
public:
    SimBanner(SimulatedAdNetwork& net, const std::string& id, AdSize size, AdPosition pos,
              std::shared_ptr<SimulatedAdNetwork::Ad> st)
        : BannerView(id, size, pos), net_(net), st_(std::move(st)) {}
    void loadAd(const AdRequest& request) override {
        if (!st_->destroyed) net_.startLoad(*st_, "banner", adUnitId(), request);
    }
    void show() override { st_->visible = !st_->destroyed; }
    void hide() override { st_->visible = false; }
    // A reload clears `loaded`, so the banner disappears until the new load has filled.
    bool isVisible() const override { return st_->visible && st_->loaded && !st_->destroyed; }
    void destroy() override {
        st_->destroyed = true;
        st_->visible = false;
        markDestroyed();
    }

private:
    SimulatedAdNetwork& net_;
    std::shared_ptr<SimulatedAdNetwork::Ad> st_;
};

// One line per banner load: where it goes and everything its request asks of the network.
std::string describeRequest(const AdRequest& r) {
    std::string out = "extras:";
    if (r.extras.empty()) out += " none";
    for (size_t i = 0; i < r.extras.size(); ++i)
        out += (i ? ", " : " ") + r.extras[i].first + "=" + r.extras[i].second;
    out += "; child-directed: ";
    // Keeps "unset" apart from an explicit false. Extras a=1 and b=2, tag false and one test
    // device give "extras: a=1, b=2; child-directed: no; test devices: 1".
    out += r.tagForChildDirectedTreatment ? (*r.tagForChildDirectedTreatment ? "yes" : "no") : "unset";
    if (!r.testDevices.empty()) out += "; test devices: " + std::to_string(r.testDevices.size());
    return out;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() {
    Engine* e = Engine::current();
    if (!e) return;
    // The same engine seed gives the same run of fills. This comes before the settings file is
    // read, so that a seed given there replaces it.
    rng_.setSeed(e->config().seed ^ 0xA5A5'0001ull);
    const std::string& dir = App::persistentDataPath();
    if (!dir.empty()) {
        std::string path = dir + "/" + kSettingsFileName;
        // Tested first because having no settings file is normal and should not log the warning of
        // loadSettingsFile().
        if (std::ifstream(path).good()) loadSettingsFile(path);
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Asking for the provider creates a simulated network when none is installed; with another kind of
// provider the result is nullptr.
SimulatedAdNetwork* SimulatedAdNetwork::current() { return dynamic_cast<SimulatedAdNetwork*>(&MobileAds::provider()); }

// A unit without its own section reads the live defaults, so it follows later changes to them.
const SimulatedAdUnit& SimulatedAdNetwork::unit(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? defaults_ : it->second;
}

bool SimulatedAdNetwork::loadSettingsFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        kLog.warning("cannot read settings file " + path + "; keeping the current settings");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadSettingsText(ss.str(), path);
}

// Applies the text on top of the current settings, line by line. A bad line is logged and skipped
// while the good ones still count, so false means "partly applied", not "unchanged".
bool SimulatedAdNetwork::loadSettingsText(std::string_view text, const std::string& sourceName) {
    bool allGood = true;
    SimulatedAdUnit* section = nullptr;  // nullptr: before any section
    std::string line;
    std::istringstream in{std::string(text)};
    int number = 0;
    auto reject = [&](const std::string& why) {
        kLog.warning(sourceName + ":" + std::to_string(number) + ": " + why + "; line skipped");
        allGood = false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first # is dropped, even inside a failure message. Trimming also
        // removes the \r of Windows line ends.
        std::string content = trim(std::string_view(line).substr(0, line.find('#')));
        if (content.empty()) continue;
        if (content.front() == '[') {
            if (content.back() != ']') {
                reject("unclosed section");
                continue;
            }
            std::string name = trim(std::string_view(content).substr(1, content.size() - 2));
            if (name == "default") {
                section = &defaults_;
            } else if (name.rfind("unit ", 0) == 0 && !trim(name.substr(5)).empty()) {
                std::string id = trim(name.substr(5));
                // The section starts as a copy of the defaults at this point, so a [default]
                // section further down does not reach it, and repeating a unit's section resets
                // that unit.
                units_[id] = defaults_;
                section = &units_[id];
            } else {
                reject("unknown section \"" + name + "\"");
                // Keeps the keys under an unknown header from landing in the section before it.
                section = nullptr;
            }
            continue;
        }
        size_t eq = content.find('=');
        if (eq == std::string::npos) {
            reject("expected key = value");
            continue;
        }
        std::string key = trim(std::string_view(content).substr(0, eq));
        std::string value = trim(std::string_view(content).substr(eq + 1));
        if (!section) {
            double seed = 0;
            // A fraction is cut off: "seed = 12.9" sets 12.
            if (key == "seed" && readDouble(value, seed)) rng_.setSeed(static_cast<uint64_t>(seed));
            else reject("only \"seed\" may stand before the first section");
            continue;
        }
        SimulatedAdUnit& u = *section;
        double d = 0;
        int i = 0;
        bool b = false;
        bool ok = true;
        // The assignment runs only after the checks pass, so a rate of 1.5 leaves the old one in
        // place. The comma with `true` keeps a stored 0 or false from counting as a failure.
        if (key == "fill_rate") ok = readDouble(value, d) && d <= 1.0 && ((u.fillRate = static_cast<float>(d)), true);
        else if (key == "load_latency") ok = readDouble(value, d) && ((u.loadLatency = d), true);
        else if (key == "failure_message") u.failureMessage = value;
        else if (key == "shown_seconds") ok = readDouble(value, d) && ((u.shownSeconds = d), true);
        else if (key == "close_order") {
            if (value == "closed-first") u.closeOrder = CloseOrder::ClosedFirst;
            else if (value == "resume-first") u.closeOrder = CloseOrder::ResumeFirst;
            else ok = false;
        } else if (key == "closed_lag_frames") ok = readInt(value, i) && ((u.closedLagFrames = i), true);
        else if (key == "closed_events") ok = readInt(value, i) && ((u.closedEvents = i), true);
        else if (key == "reward") ok = readBool(value, b) && ((u.reward = b), true);
        else if (key == "pauses_app") ok = readBool(value, b) && ((u.pausesApp = b), true);
        else {
            reject("unknown key \"" + key + "\"");
            continue;
        }
        if (!ok) reject("bad value \"" + value + "\" for " + key);
    }
    return allGood;
}

int SimulatedAdNetwork::showCount(const std::string& adUnitId) const {
    auto it = showsPerUnit_.find(adUnitId);
    return it == showsPerUnit_.end() ? 0 : it->second;
}

// Entries whose ad has gone since the last update() are skipped by the failed lock().
std::vector<SimulatedAdNetwork::VisibleBanner> SimulatedAdNetwork::visibleBanners() const {
    std::vector<VisibleBanner> out;
    for (const auto& w : ads_) {
        auto st = w.lock();
        if (!st || !st->banner) continue;
        auto view = std::dynamic_pointer_cast<BannerView>(st->self.lock());
        if (view && view->isVisible()) out.push_back({view->adUnitId(), view->screenRect()});
    }
    return out;
}

bool SimulatedAdNetwork::isShowing() const { return showing_ != nullptr; }
std::string SimulatedAdNetwork::showingAdUnit() const { return showing_ ? showing_->adUnitId : std::string(); }

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(const std::string& adUnitId) {
    auto st = std::make_shared<Ad>();
    auto ad = std::make_shared<SimInterstitial>(*this, adUnitId, st);
    st->self = ad;
    ads_.push_back(st);
    return ad;
}

std::shared_ptr<RewardBasedVideoAd> SimulatedAdNetwork::rewardBasedVideo() {
    // Made once and held strongly here, so each caller gets the same object and it lasts as long
    // as the network.
    if (!rewarded_) {
        auto st = std::make_shared<Ad>();
        auto ad = std::make_shared<SimRewarded>(*this, st);
        st->self = ad;
        ads_.push_back(st);
        rewarded_ = ad;
    }
    return rewarded_;
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                             AdPosition position) {
    auto st = std::make_shared<Ad>();
    st->banner = true;
    auto ad = std::make_shared<SimBanner>(*this, adUnitId, size, position, st);
    st->self = ad;
    ads_.push_back(st);
    SimulatedAdOverlay::ensure();
    return ad;
}

void SimulatedAdNetwork::startLoad(Ad& ad, const std::string& format, const std::string& adUnitId,
                                   const AdRequest& request) {
    const SimulatedAdUnit& u = unit(adUnitId);
    loads_.push_back({format, adUnitId, now(), request});
    if (ad.banner)
        if (auto view = std::dynamic_pointer_cast<BannerView>(ad.self.lock()))
            kLog.info("banner load " + adUnitId + " at the " + adPositionName(view->position()) + " edge, " +
                      describeRequest(request));
    // Loading again while a load is pending overwrites its outcome and ready time, so the two
    // calls end in one event. An ad that was ready stops being so.
    ad.loading = true;
    ad.loaded = false;
    // A number is drawn even at rate 1.0, since the call stands left of the ||; the second test
    // then makes that rate fill whatever was drawn.
    ad.fills = rng_.value() < u.fillRate || u.fillRate >= 1.0f;
    ad.failure = u.failureMessage;
    ad.readyAt = now() + u.loadLatency;
}

void SimulatedAdNetwork::show(Ad& ad, bool rewarded) {
    auto self = ad.self.lock();
    if (!self) return;
    if (!ad.loaded) {
        kLog.warning("show() of " + self->adUnitId() + " before it loaded; ignored");
        return;
    }
    if (showing_) {
        kLog.warning("show() of " + self->adUnitId() + " while " + showing_->adUnitId + " is on screen; ignored");
        return;
    }
    // One load pays for one show; a second show() without a new load is refused above.
    ad.loaded = false;
    ++shows_;
    ++showsPerUnit_[self->adUnitId()];
    showing_ = std::make_unique<Showing>();
    // A copy, so settings loaded while the ad is on screen do not change how this show ends.
    showing_->unit = unit(self->adUnitId());
    showing_->adUnitId = self->adUnitId();
    showing_->endAt = now() + showing_->unit.shownSeconds;
    showing_->rewarded = rewarded;
    // Find the owning state by its object, so a destroyed ad still ends its show.
    for (auto& w : ads_)
        if (auto st = w.lock(); st && st.get() == &ad) showing_->ad = st;
    SimulatedAdOverlay::ensure();
    self->raise({AdEventKind::Opening});
    if (showing_->unit.pausesApp) {
        showing_->pausedApp = true;
        setPaused(true);
    }
}

void SimulatedAdNetwork::setPaused(bool paused) {
    Engine* e = Engine::current();
    if (!e) return;
    if (paused) {
        e->setAppPaused(true);
        e->setAppFocused(false);
    } else {
        // Undoes the pause in reverse order: focus was lost last, so it returns first.
        e->setAppFocused(true);
        e->setAppPaused(false);
    }
}

void SimulatedAdNetwork::closeShowingAd() {
    // Only moves the end time; the next update() sees it reached and runs finishShow().
    if (showing_) showing_->endAt = now();
}

void SimulatedAdNetwork::clickShowingAd() {
    if (!showing_) return;
    if (auto st = showing_->ad.lock())
        if (auto obj = st->self.lock()) obj->raise({AdEventKind::LeftApplication});
}

void SimulatedAdNetwork::finishShow() {
    // Empties the slot before any handler runs, so isShowing() is already false in a Closed
    // handler and a show() from there is not refused as overlapping.
    std::unique_ptr<Showing> s = std::move(showing_);
    std::shared_ptr<AdObject> obj;
    if (auto st = s->ad.lock()) obj = st->self.lock();
    auto raiseClosed = [&](int64_t atFrame) {
        if (!obj) return;
        for (int i = 0; i < s->unit.closedEvents; ++i) scheduled_.push_back({obj, {AdEventKind::Closed}, atFrame});
    };
    // Raised ahead of Closed in both orders below, so the app learns of the reward first.
    if (obj && s->rewarded && s->unit.reward) obj->raise({AdEventKind::Rewarded, "", "coins", 1});
    if (s->unit.closeOrder == CloseOrder::ClosedFirst || !s->pausedApp) {
        if (obj)
            for (int i = 0; i < s->unit.closedEvents; ++i) obj->raise({AdEventKind::Closed});
        // Runs the Closed handlers now, while the app is still paused. Left to the normal frame
        // delivery, they would run after the resume below.
        MobileAds::deliverPendingEvents();
        if (s->pausedApp) setPaused(false);
    } else {
        setPaused(false);
        // With a lag of 2, a show ending in frame 100 resumes the app in that frame and raises
        // Closed in frame 102.
        raiseClosed(frame() + s->unit.closedLagFrames);
    }
}

void SimulatedAdNetwork::update() {
    double t = now();
    int64_t f = frame();
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    // By index: raising an event never creates ads, but keep it safe if a binding did.
    for (size_t i = 0; i < ads_.size(); ++i) {
        auto st = ads_[i].lock();
        // A latency of 0 is ready at the first update() after the load, never inside loadAd()
        // itself.
        if (!st || !st->loading || st->destroyed || t < st->readyAt) continue;
        st->loading = false;
        auto obj = st->self.lock();
        if (!obj) continue;
        if (st->fills) {
            st->loaded = true;
            obj->raise({AdEventKind::Loaded});
        } else {
            obj->raise({AdEventKind::FailedToLoad, st->failure});
        }
    }
    // Comes before the scheduled events, so a Closed with a lag of 0 is raised in this same
    // update.
    if (showing_ && t >= showing_->endAt) finishShow();
    for (size_t i = 0; i < scheduled_.size();) {
        if (scheduled_[i].atFrame <= f) {
            if (auto obj = scheduled_[i].ad.lock()) obj->raise(scheduled_[i].event);
            // The next entry moves into place i, so the index advances only when an entry is kept.
            scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace cc

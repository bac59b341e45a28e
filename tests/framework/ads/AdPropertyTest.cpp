// Seeded random sequences of requests, fills and failures, app pauses, offline flips, time jumps
// and server faults against the local maker server, with the real banner manager and the house
// and offline interstitials. An oracle of the test's own (what it sent, what each sender
// received, what the simulated network and the interstitials showed) checks that every accepted
// request has had exactly one answer, to the sender it was last re-targeted to, with the value
// the shown ads call for, that no banner shows during a full-screen ad, and that the app ends
// idle with its banner, quit menu, quit controller and audio back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>

#include "AdsWorld.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace cc::test {
namespace {

const char* kMessages[] = {"VelmoraShowVideoAd", "VelmoraShowVideoAdInstant", "VelmoraShowVideoAdIncentive",
                           "VelmoraShowVideoAdTimed"};

// Answers of every shape the server might give to the list request.
std::string randomList(Random& r) {
    static const char* names[] = {"admobinterstitial", "admobincentive",     "adxinterstitial", "adxinterstitial1",
                                  "velmorainterstitial", "windowsinterstitial", "vungle",          "unknown",
                                  " adxinterstitial",    "Admobinterstitial",  "",                "DONTgetPrioList"};
    switch (r.range(0, 8)) {
        case 0: return "";
        case 1: return "Not Found";
        case 2: return std::string(30, ',');
        case 3: return "x:" + std::string(r.range(0, 2) ? "abc" : "-5") + ",admobinterstitial";
        case 4: return "x:" + std::to_string(r.range(1, 40)) + ",adxinterstitial,admobinterstitial";
        case 5: return "admobinterstitial:99999999999,adxinterstitial";
        default: {
            std::string out;
            int n = r.range(1, 40);
            for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(names[r.range(0, 12)]);
            return out;
        }
    }
}

// A list the app can serve from: the known names in a random order, sometimes with a wait.
std::string servableList(Random& r) {
    std::vector<std::string> names = {"admobinterstitial", "admobincentive", "adxinterstitial", "adxinterstitial1",
                                      "velmorainterstitial"};
    for (size_t i = names.size(); i > 1; --i) std::swap(names[i - 1], names[static_cast<size_t>(r.range(0, int(i)))]);
    std::string out = r.range(0, 4) == 0 ? "wait:" + std::to_string(r.range(1, 20)) + "," : "";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
    return out;
}

maker::Fault randomFault(Random& r) {
    using K = maker::Fault;
    switch (r.range(0, 9)) {
        case 0: return K::httpStatus(r.range(0, 2) ? 500 : 404);
        case 1: return K::notFoundBody();
        case 2: return K::oneCharacterBody();
        case 3: return K::dropConnection();
        case 4: return K::delay(r.range(0.0f, 0.2f));
        case 5: return K::textBody(r.range(0, 2) ? "abc" : "-30");
        default: return {};
    }
}

SimulatedAdUnit randomUnit(Random& r) {
    SimulatedAdUnit u;
    u.fillRate = r.range(0, 3) == 0 ? 0.0f : r.range(0.3f, 1.0f);
    u.loadLatency = r.range(0.0f, 1.0f);
    u.shownSeconds = r.range(0.1f, 3.0f);
    u.closeOrder = r.range(0, 2) ? CloseOrder::ClosedFirst : CloseOrder::ResumeFirst;
    u.closedLagFrames = r.range(0, 6);
    u.closedEvents = r.range(0, 3);
    u.pausesApp = r.range(0, 8) != 0;
    // An ad that neither leaves the app nor says "closed" cannot be told apart from one on screen.
    if (!u.pausesApp) u.closedEvents = std::max(u.closedEvents, 1);
    u.reward = r.range(0, 2) != 0;
    return u;
}

struct Figures {
    int sequences = 0;
    int messages = 0;
    int accepted = 0;
    int answers = 0;
    int trueAnswers = 0;
    int adsShown = 0;
    int networkShows = 0;
    int listPosts = 0;
    int logPosts = 0;
    int pauses = 0;
    int offlineFlips = 0;
    int jumps = 0;
    int faults = 0;
};

// The test's own model of the ad protocol, built only from what it sends and what each sender
// receives (never from the ad player's counters): a message that may start a request starts one
// when none is open and otherwise re-targets the open one; a timed message counts only once
// its interval has passed; every answer must go to the open request's last sender, and its value
// must say what the simulated network and the own interstitials actually did: for a rewarded
// request whether the network granted the reward before the answer, otherwise whether any ad ran.
// With the real banner manager, no banner may be on screen while a full-screen ad is.
class Oracle {
public:
    static constexpr int kTimedWait = 20;  // the player is configured so that the interval is fixed

    Oracle(AdsWorld& w, std::string rewardedUnit) : w_(w), rewardedUnit_(std::move(rewardedUnit)) {}

    void send(const char* message, AnswerLog& s) {
        const float now = Time::realtimeSinceStartup();
        const bool timed = std::string(message) == "VelmoraShowVideoAdTimed";
        const bool passes = !timed || !(now < clock_ + static_cast<float>(kTimedWait));
        ++sent_[&s];
        if (passes) {
            if (!open_) {
                open_ = &s;
                rewarded_ = std::string(message) == "VelmoraShowVideoAdIncentive";
                networkShowsAtStart_ = w_.network().showCount();
                rewardedShowsAtStart_ = w_.network().showCount(rewardedUnit_);
                rewardsAtStart_ = rewards_;
                houseSeen_ = offlineSeen_ = false;
                ++accepted_;
                clock_ = now;
            } else {
                --expected_[open_];
                open_ = &s;
                if (timed) clock_ = now;
            }
            ++expected_[&s];
        }
        w_.request(message, s);
        observe();
    }

    void answered(AnswerLog& s, bool value) {
        ++answers_;
        trueAnswers_ += value;
        if (&s != open_) {
            problem("an answer reached " + s.sceneObject().name() + " while " +
                    (open_ ? open_->sceneObject().name() + "'s request was open" : std::string("no request was open")));
            return;
        }
        bool expect;
        std::string why;
        if (rewarded_) {
            int shows = w_.network().showCount(rewardedUnit_) - rewardedShowsAtStart_;
            int rewards = rewards_ - rewardsAtStart_;
            expect = rewards > 0;
            why = "rewarded request, rewarded video shown " + std::to_string(shows) + " times, " +
                  std::to_string(rewards) + " rewards granted by the network before the answer";
        } else {
            int shows = w_.network().showCount() - networkShowsAtStart_;
            expect = shows > 0 || houseSeen_ || offlineSeen_;
            why = "network ads shown " + std::to_string(shows) + ", house ad " + (houseSeen_ ? "seen" : "not seen") +
                  ", offline ad " + (offlineSeen_ ? "seen" : "not seen");
        }
        if (value != expect)
            problem(s.sceneObject().name() + " was answered " + (value ? "true" : "false") + " (" + why + ")");
        open_ = nullptr;
    }

    // The simulated network granted the rewarded video's reward.
    void rewardDelivered() { ++rewards_; }

    // After every step and at the end of every frame.
    void observe() {
        bool house = w_.house().readyToShow;
        velmoraNoConnection* offline = w_.player().sceneObject().getComponentInChildren<velmoraNoConnection>(true);
        bool offlineOn = offline && offline->adCanvas && offline->adCanvas->activeInHierarchy();
        if (open_) {
            houseSeen_ = houseSeen_ || house;
            offlineSeen_ = offlineSeen_ || offlineOn;
        }
        // Also a network ad whose slot was rebuilt or stopped under it: its request stays open
        // until it has closed, so no banner may come back under it.
        if (w_.realBanners() && (house || offlineOn || w_.network().isShowing()))
            if (auto b = w_.realBanners()->shownBanner())
                problem("the " + b->provider + " banner was on screen during a full-screen ad (" +
                        (house ? "house" : offlineOn ? "offline" : "network " + w_.network().showingAdUnit()) + ")");
    }

    // Every sender got exactly the answers the model expects, and no request is left open.
    std::string verdict(const std::vector<AnswerLog*>& senders) const {
        if (!problems_.empty()) return problems_.front();
        for (AnswerLog* s : senders) {
            auto it = expected_.find(s);
            size_t want = it == expected_.end() ? 0u : static_cast<size_t>(it->second);
            if (s->answers.size() != want)
                return s->sceneObject().name() + " received " + std::to_string(s->answers.size()) + " answers for " +
                       std::to_string(want) + " accepted requests (" + std::to_string(sentTo(s)) + " messages sent)";
        }
        if (open_) return "the request of " + open_->sceneObject().name() + " never got its answer";
        return {};
    }

    const std::string& firstProblem() const { return problems_.empty() ? kNone : problems_.front(); }
    int accepted() const { return accepted_; }
    int answers() const { return answers_; }
    int trueAnswers() const { return trueAnswers_; }
    bool requestOpen() const { return open_ != nullptr; }

private:
    void problem(std::string text) { problems_.push_back(std::move(text)); }
    int sentTo(AnswerLog* s) const {
        auto it = sent_.find(s);
        return it == sent_.end() ? 0 : it->second;
    }
    static inline const std::string kNone;

    AdsWorld& w_;
    std::string rewardedUnit_;
    std::map<AnswerLog*, int> sent_, expected_;
    AnswerLog* open_ = nullptr;
    bool rewarded_ = false;
    int networkShowsAtStart_ = 0, rewardedShowsAtStart_ = 0;
    int rewards_ = 0, rewardsAtStart_ = 0;
    bool houseSeen_ = false, offlineSeen_ = false;
    float clock_ = 0;
    int accepted_ = 0, answers_ = 0, trueAnswers_ = 0;
    std::vector<std::string> problems_;
};

// Runs the oracle's observation at the end of every frame.
struct OracleWatch : Component {
    Oracle* oracle = nullptr;
    void onLateUpdate() override {
        if (oracle) oracle->observe();
    }
};

// One sequence; returns an empty text when every rule held, else what went wrong.
std::string runSequence(uint64_t seed, Figures& f) {
    Random r(seed * 7919 + 13);
    WorldOptions o;
    o.seed = seed;
    o.startupList = r.range(0, 4) ? servableList(r) : randomList(r);
    o.requestList = r.range(0, 3) ? servableList(r) : randomList(r);
    o.playedLogAnswer = r.range(0, 2) ? "00" : std::to_string(r.range(2, 30));
    o.ageVerification = r.range(0, 4) == 0;
    o.birthYear = o.ageVerification ? 2026 - r.range(4, 40) : 0;
    o.familyApp = r.range(0, 4) == 0;
    o.offline = r.range(0, 8) == 0;
    o.skipStartup = r.range(0, 4) == 0;
    // One sequence in three runs with the real banner manager (it costs frames): phones show the
    // network banners, a desktop's banner is the house banner from the server.
    o.realBanners = r.range(0, 3) == 0;
    if (o.realBanners) o.devicePreset = r.range(0, 4) ? "phone" : "desktop";
    bool incentiveOn = r.range(0, 2) != 0;
    bool offlineAdOn = r.range(0, 2) != 0;
    o.configure = [&](AdPlayer& p) {
        p.AdmobIncentiveActive = incentiveOn;
        p.adMobIncentivePublisherId = "ca-app-pub-0000000000000000/0000000077";
        p.VelmoraNoConnectionActive = offlineAdOn;
        p.adxPublisherId1 = r.range(0, 2) ? "ca-mb-app-pub-0000000000000000/0000000071" : "";
        p.videoTimedMinWait = Oracle::kTimedWait;
        p.videoTimedMaxWait = Oracle::kTimedWait + 1;
    };
    if (r.range(0, 4) == 0) {
        maker::Fault startupFault = randomFault(r);
        o.serverSetup = [startupFault](maker::MakerServer& s) {
            s.setFault(contract::kVideoAdPriorityPath, startupFault);
        };
    }
    static const bool debug = std::getenv("CC_AD_PROPERTY_DEBUG") != nullptr;
    if (debug) {
        Log::setPrintLevel(LogLevel::Debug);
        o.configure = [&, inner = o.configure](AdPlayer& p) {
            inner(p);
            p.debugMessages = true;
        };
    }
    AdsWorld w(o);
    if (debug && w.realBanners()) w.realBanners()->debug = true;
    w.network().defaults() = randomUnit(r);
    for (const char* id : {AdPlayer::kDefaultAdmobId, AdPlayer::kDefaultAdxId, "ca-app-pub-0000000000000000/0000000077"})
        if (r.range(0, 2)) w.network().setUnit(id, randomUnit(r));

    const std::string rewardedUnit = "ca-app-pub-0000000000000000/0000000077";
    Oracle oracle(w, rewardedUnit);
    std::vector<AnswerLog*> senders = {&w.sender("a"), &w.sender("b"), &w.sender("c")};
    for (AnswerLog* s : senders) s->onAnswer = [&oracle](AnswerLog& from, bool value) { oracle.answered(from, value); };
    auto* watch = SceneObject::create("oracle watch")->addComponent<OracleWatch>();
    watch->oracle = &oracle;
    MobileAds::rewardBasedVideo()->subscribe(watch, [&oracle](const AdEvent& e) {
        if (e.kind == AdEventKind::Rewarded) oracle.rewardDelivered();
    });
    bool online = !o.offline;
    AdPlayer& p = w.player();

    w.pump(r.range(0, 90));
    int steps = r.range(4, 14);
    for (int i = 0; i < steps; ++i) {
        int op = r.range(0, 12);
        if (debug) std::cout << "step " << i << " op " << op << " t=" << Time::realtimeSinceStartup() << "\n";
        switch (op) {
            case 0: case 1: case 2: case 3: {
                AnswerLog* s = senders[static_cast<size_t>(r.range(0, 3))];
                oracle.send(kMessages[r.range(0, 4)], *s);
                ++f.messages;
                break;
            }
            case 4:
                w.harness().pauseApp(r.range(0.0f, 5.0f));
                ++f.pauses;
                break;
            case 5:
                online = !online;
                w.setOnline(online);
                ++f.offlineFlips;
                break;
            case 6:
                w.jump(r.range(0.0f, 30.0f));
                ++f.jumps;
                break;
            case 7:
                w.server().setFault(r.range(0, 2) ? contract::kVideoAdPriorityPath : contract::kAdPlayedLogPath,
                                    randomFault(r));
                ++f.faults;
                break;
            case 8:
                w.server().setAnswer(contract::kVideoAdPriorityPath, r.range(0, 2) ? servableList(r) : randomList(r));
                break;
            case 9:
                if (r.range(0, 2)) w.houseAdReady("house-" + std::to_string(i));
                else w.house().closeInterstitial();
                break;
            case 10:
                if (r.range(0, 4) == 0) {
                    Screen::state().orientation = Screen::orientation() == ScreenOrientation::Portrait
                                                      ? ScreenOrientation::LandscapeLeft
                                                      : ScreenOrientation::Portrait;
                } else if (r.range(0, 4) == 0) {
                    p.StopAllInterstitial();
                }
                break;
            default:
                w.pump(r.range(1, 120));
                break;
        }
        oracle.observe();
        if (!oracle.firstProblem().empty()) return "during the sequence: " + oracle.firstProblem();
    }

    // Drain: the connection comes back, the user closes a house ad on screen, ads end.
    w.server().clearFaults();
    w.setOnline(true);
    for (int i = 0; i < 200 && !w.runUntilIdle(1); ++i)
        if (p.runningSlot() == AdPlayer::AdSlot::House) w.house().closeInterstitial();
    if (!w.runUntilIdle(1))
        return "never became idle (slot " + std::to_string(int(p.runningSlot())) + ", showingAd " +
               std::to_string(p.showingAd) + ", adStarted " + std::to_string(p.adStarted) + ", paused " +
               std::to_string(App::isPaused()) + ", on screen " + std::to_string(w.network().isShowing()) + ")";
    w.pumpSeconds(0.5f);
    if (std::string bad = oracle.verdict(senders); !bad.empty()) return "at the end: " + bad;
    ::testing::AssertionResult restored = w.idleAndRestored();
    if (!restored) return restored.message();

    if (std::string bad = oracle.verdict(senders); !bad.empty()) return "after the restore: " + bad;
    ++f.sequences;
    f.accepted += oracle.accepted();
    f.answers += oracle.answers();
    f.trueAnswers += oracle.trueAnswers();
    f.adsShown += p.adsShown();
    f.networkShows += w.network().showCount();
    f.listPosts += static_cast<int>(w.requestsTo(contract::kVideoAdPriorityPath));
    f.logPosts += static_cast<int>(w.requestsTo(contract::kAdPlayedLogPath));
    return {};
}

TEST(AdProperty, EveryAcceptedRequestGetsExactlyOneAnswerAndTheAppComesBackIdle) {
    int sequences = 1000;
    if (const char* env = std::getenv("CC_AD_PROPERTY_SEQUENCES")) sequences = std::max(1, std::atoi(env));
    uint64_t firstSeed = 1;
    if (const char* env = std::getenv("CC_AD_PROPERTY_SEED")) firstSeed = std::strtoull(env, nullptr, 10);
    Log::setPrintLevel(LogLevel::Error);  // thousands of expected warnings
    Figures f;
    auto start = std::chrono::steady_clock::now();
    int failures = 0;
    for (int i = 0; i < sequences; ++i) {
        uint64_t seed = firstSeed + static_cast<uint64_t>(i);
        std::string bad = runSequence(seed, f);
        if (!bad.empty()) {
            ADD_FAILURE() << "seed " << seed << ": " << bad;
            if (++failures >= 5) break;
        }
    }
    Log::setPrintLevel(LogLevel::Info);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "ad property test: " << f.sequences << " sequences passed, " << f.messages << " messages, "
              << f.accepted << " accepted requests, " << f.answers << " answers (" << f.trueAnswers << " true), "
              << f.adsShown << " ads started (" << f.networkShows << " network), " << f.listPosts
              << " list posts and " << f.logPosts << " played logs received by the server, " << f.pauses
              << " app pauses, " << f.offlineFlips << " offline flips, " << f.jumps << " time jumps, " << f.faults
              << " server faults; " << seconds << " s\n";
    RecordProperty("sequences", f.sequences);
    RecordProperty("accepted", f.accepted);
    EXPECT_EQ(f.sequences, sequences);
}

}  // namespace
}  // namespace cc::test

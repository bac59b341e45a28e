// Seeded random sequences of requests, fills and failures, app pauses, offline flips, time jumps
// and server faults against the local maker server. After each sequence every accepted request
// has had exactly one answer, to the sender it was last re-targeted to, and the app is idle
// with banners, quit menu, quit controller and audio restored.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>

#include "AdsWorld.h"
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
    bool incentiveOn = r.range(0, 2) != 0;
    bool offlineAdOn = r.range(0, 2) != 0;
    o.configure = [&](AdPlayer& p) {
        p.AdmobIncentiveActive = incentiveOn;
        p.adMobIncentivePublisherId = "ca-app-pub-0000000000000000/0000000077";
        p.VelmoraNoConnectionActive = offlineAdOn;
        p.adxPublisherId1 = r.range(0, 2) ? "ca-mb-app-pub-0000000000000000/0000000071" : "";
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
    w.network().defaults() = randomUnit(r);
    for (const char* id : {AdPlayer::kDefaultAdmobId, AdPlayer::kDefaultAdxId, "ca-app-pub-0000000000000000/0000000077"})
        if (r.range(0, 2)) w.network().setUnit(id, randomUnit(r));

    AnswerLog* senders[] = {&w.sender("a"), &w.sender("b"), &w.sender("c")};
    std::vector<AnswerLog*> targets;  // per accepted request, the sender its answer goes to
    bool online = !o.offline;
    AdPlayer& p = w.player();

    auto check = [&](const char* when) -> std::string {
        std::map<AnswerLog*, size_t> expected;
        for (AnswerLog* t : targets) ++expected[t];
        size_t got = 0;
        for (AnswerLog* s : senders) {
            got += s->answers.size();
            if (s->answers.size() > expected[s])
                return std::string(when) + ": " + s->sceneObject().name() + " got " + std::to_string(s->answers.size()) +
                       " answers for " + std::to_string(expected[s]) + " requests";
        }
        if (got + (p.showingAd ? 1 : 0) < targets.size())
            return std::string(when) + ": " + std::to_string(targets.size() - got) + " requests lost their answer";
        return {};
    };

    w.pump(r.range(0, 90));
    int steps = r.range(4, 14);
    for (int i = 0; i < steps; ++i) {
        int op = r.range(0, 12);
        if (debug) std::cout << "step " << i << " op " << op << " t=" << Time::realtimeSinceStartup() << "\n";
        switch (op) {
            case 0: case 1: case 2: case 3: {
                AnswerLog* s = senders[r.range(0, 3)];
                int taken = p.messagesTaken();
                int accepted = p.requestsAccepted();
                w.request(kMessages[r.range(0, 4)], *s);
                ++f.messages;
                if (p.requestsAccepted() != accepted) targets.push_back(s);
                else if (p.messagesTaken() != taken && !targets.empty()) targets.back() = s;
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
        if (std::string bad = check("during the sequence"); !bad.empty()) return bad;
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
    if (std::string bad = check("at the end"); !bad.empty()) return bad;
    size_t got = 0;
    for (AnswerLog* s : senders) {
        got += s->answers.size();
        for (bool b : s->answers) f.trueAnswers += b;
    }
    if (got != targets.size()) return std::to_string(got) + " answers for " + std::to_string(targets.size()) + " requests";
    if (static_cast<int>(targets.size()) != p.requestsAccepted()) return "accepted requests miscounted";
    ::testing::AssertionResult restored = w.idleAndRestored();
    if (!restored) return restored.message();

    ++f.sequences;
    f.accepted += p.requestsAccepted();
    f.answers += static_cast<int>(got);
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

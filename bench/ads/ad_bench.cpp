// Costs of the ad player, as a timed headless run against the local maker server on loopback:
//  1. the per-frame cost of an idle player with its slots loaded;
//  2. wall time of a whole request (network list over HTTPS, the simulated ad with no shown
//     time, the played log) in a frame loop paced by the loopback traffic, and its frames.
// Prints figures; run the release build: build/release/bench/ads/ad_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchStats.h"
#include "framework/ads/AdPlayer.h"
#include "framework/ads/VelmoraVideoAds.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tools/makerserver/MakerServer.h"

using namespace cc;
using cc::bench::Clock;
using cc::bench::median;
using cc::bench::micros;

namespace {

struct Answers : Component {
    int count = 0;
    void onCreate() override { on(kVideoAdFinished, &Answers::finished); }
    void finished(bool) { ++count; }
};

void pump(Harness& h) {
    if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(5);
    h.step();
}
}  // namespace

int main() {
    Log::setPrintLevel(LogLevel::Error);
    maker::MakerServer server;
    if (!server.start()) return 1;
    server.setAnswer(contract::kVideoAdPriorityPath, "admobinterstitial,adxinterstitial");
    server.setAnswer(contract::kAdPlayedLogPath, "00");

    // 1. Idle frames, with and without the player.
    double withoutPlayer = 0;
    {
        Harness h;
        for (int i = 0; i < 200; ++i) h.step();
        auto t0 = Clock::now();
        for (int i = 0; i < 10000; ++i) h.step();
        withoutPlayer = micros(Clock::now() - t0) / 10000;
    }
    Harness h;
    ServerSettings::get().useServer(server.httpsBaseUrl());
    WebRequest::setCaFile(server.caFile());
    SceneObject* g = SceneObject::create(kGlobalObjectName);
    dontDestroyOnLoad(g);
    g->addComponent<GlobalVariables>()->global_app_name = "coconutcup";
    SimulatedAdNetwork::current()->defaults().loadLatency = 0.05;
    SimulatedAdNetwork::current()->defaults().shownSeconds = 0;
    AdPlayer* player = createVelmoraVideoAds();
    for (int i = 0; i < 300; ++i) pump(h);
    auto t0 = Clock::now();
    for (int i = 0; i < 10000; ++i) h.step();
    double withPlayer = micros(Clock::now() - t0) / 10000;

    // 2. Whole requests.
    Answers* sender = SceneObject::create("sender")->addComponent<Answers>();
    std::vector<double> wall, frames;
    for (int i = 0; i < 100; ++i) {
        int before = sender->count;
        int64_t frame0 = Time::frameCount();
        auto r0 = Clock::now();
        SceneObject::find(kVideoAdsObjectName)->sendMessage("VelmoraShowVideoAdInstant", Value(&sender->sceneObject()));
        while (sender->count == before) pump(h);
        wall.push_back(micros(Clock::now() - r0));
        frames.push_back(static_cast<double>(Time::frameCount() - frame0));
        while (WebRequest::activeCount() > 0 || !player->adMobInterstitial || !player->adMobInterstitial->isLoaded())
            pump(h);
    }
    std::printf("idle frame: %.2f us without the ad player, %.2f us with it (%.2f us added)\n", withoutPlayer,
                withPlayer, withPlayer - withoutPlayer);
    std::printf("request to answer (list over HTTPS, simulated ad, 100 requests): median %.0f us wall, %.0f frames\n",
                median(wall), median(frames));
    std::printf("ads shown: %d, answers: %d\n", SimulatedAdNetwork::current()->showCount(), sender->count);
    return 0;
}

// Web request costs against the local maker server on loopback:
//  1. per-frame cost of advancing 200 requests in flight on the shared transfer engine;
//  2. latency of a VMWeb text request in a 60 Hz frame loop against a plain blocking curl
//     request to the same server (ratio, and the added time against one frame).
// Prints figures; run the release build: build/release/bench/net/net_bench
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/BenchStats.h"
#include "framework/core/QueryForm.h"
#include "framework/core/VMWeb.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/WebRequest.h"
#include "tests/tools/makerserver/LocalServer.h"

using namespace cc;
using cc::bench::Clock;
using cc::bench::median;
using cc::bench::micros;

namespace {

const char* kQuery = "own_apps=&app_ver=1.0&app_name=coconutcup&app_id=com.velmora.coconutcup&app_la=English"
                     "&build_model=bench&app_code=1&user_id=bench-device&cpus=8&smemory=4096&gmemory=1024";

// Frame cost with `n` requests in flight (the server holds each answer back for a while).
void frameCost(Harness& h, int n) {
    maker::MakerServer& server = test::localServer();
    const std::string path = "/android/ad/appspot/appspot_list.pl";
    server.setFault(path, maker::Fault::delay(3.0));
    WWWForm form = queryToForm(kQuery);
    std::vector<std::shared_ptr<WebRequest>> reqs;
    auto startAll = Clock::now();
    for (int i = 0; i < n; ++i) reqs.push_back(WebRequest::post(server.httpsBaseUrl() + path, form));
    double startCost = micros(Clock::now() - startAll);
    // Let connections and handshakes settle, then time frames with everything waiting.
    for (int i = 0; i < 60; ++i) {
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<double> frames;
    for (int i = 0; i < 200; ++i) {
        auto t0 = Clock::now();
        h.step();
        frames.push_back(micros(Clock::now() - t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server.clearFaults();
    // And frames while the answers stream in, until all are done.
    std::vector<double> busy;
    auto allDone = [&] { return std::all_of(reqs.begin(), reqs.end(), [](auto& r) { return r->isDone(); }); };
    while (!allDone()) {
        auto t0 = Clock::now();
        h.step();
        busy.push_back(micros(Clock::now() - t0));
        WebRequest::waitForActivity(2);
    }
    int failed = 0;
    for (auto& r : reqs) failed += !r->error().empty();
    std::printf("%d requests: start %.1f us each; frame while waiting median %.1f us (max %.1f); "
                "frame while answering median %.1f us over %zu frames; failed %d\n",
                n, startCost / n, median(frames), *std::max_element(frames.begin(), frames.end()), median(busy),
                busy.size(), failed);
}

double emptyFrame(Harness& h) {
    std::vector<double> frames;
    for (int i = 0; i < 200; ++i) {
        auto t0 = Clock::now();
        h.step();
        frames.push_back(micros(Clock::now() - t0));
    }
    return median(frames);
}

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// A plain blocking curl post of the same form, connection kept between runs as the engine does.
double curlLatency(CURL* easy, const std::string& url, const std::string& body) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_CAINFO, test::localServer().caFile().c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1");
    auto t0 = Clock::now();
    curl_easy_perform(easy);
    return micros(Clock::now() - t0);
}

// A VMWeb text request in a frame loop paced at `frameSeconds` (0: frames back to back).
double vmwebLatency(Harness& h, const std::string& url, double frameSeconds) {
    auto* w = VelmoraWeb::VMWeb::Instance();
    auto t0 = Clock::now();
    w->retrieveText(url, queryToForm(kQuery), 4, 10);
    auto next = t0;
    for (;;) {
        h.step();
        if (w->status) break;
        if (frameSeconds > 0) {
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
            std::this_thread::sleep_until(next);
        } else {
            WebRequest::waitForActivity(1);
        }
    }
    double us = micros(Clock::now() - t0);
    if (w->error) std::printf("VMWeb failed: %s\n", w->error->c_str());
    w->destroyInstance();
    h.step();
    return us;
}
}  // namespace

int main() {
    Harness h;
    test::useLocalServer();
    std::printf("empty frame median %.1f us\n", emptyFrame(h));
    frameCost(h, 200);
    frameCost(h, 200);

    const std::string url = test::localServer().httpsBaseUrl() + "/android/ad/appspot/appspot_list.pl";
    CURL* easy = curl_easy_init();
    std::string body = queryToForm(kQuery).encode();
    std::vector<double> plain, paced, unpaced;
    for (int i = 0; i < 3; ++i) {  // warm both connections
        curlLatency(easy, url, body);
        vmwebLatency(h, url, 0);
    }
    for (int i = 0; i < 40; ++i) {
        plain.push_back(curlLatency(easy, url, body));
        unpaced.push_back(vmwebLatency(h, url, 0));
        paced.push_back(vmwebLatency(h, url, 1.0 / 60));
    }
    curl_easy_cleanup(easy);
    double c = median(plain), u = median(unpaced), p = median(paced);
    std::printf("text request latency: plain curl %.0f us; VMWeb back-to-back frames %.0f us (ratio %.2f); "
                "VMWeb at 60 Hz %.0f us (ratio %.2f, added %.1f ms against a %.1f ms frame)\n",
                c, u, u / c, p, p / c, (p - c) / 1000.0, 1000.0 / 60);
    return 0;
}

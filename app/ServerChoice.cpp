#include "app/ServerChoice.h"

#include <future>
#include <iostream>

#include "framework/core/ServerSettings.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/net/WebRequest.h"
#include "tools/makerserver/EmbeddedServer.h"

namespace cc::app {

namespace {
std::future<void>& earlyStart() {
    static std::future<void> f;
    return f;
}
bool embeddedChosen(const Options& options) { return !options.offline && options.server.empty(); }
}  // namespace

void startServerEarly(const Options& options) {
    if (!embeddedChosen(options) || earlyStart().valid()) return;
    earlyStart() = std::async(std::launch::async, [] { maker::EmbeddedServer::start(); });
}

bool chooseServer(const Options& options) {
    if (earlyStart().valid()) earlyStart().get();
    if (options.offline) {
        App::info().reachability = NetworkReachability::NotReachable;
        Log::info("Offline: no maker server");
        return true;
    }
    if (!options.caFile.empty()) WebRequest::setCaFile(options.caFile);
    if (!options.server.empty()) {
        if (!ServerSettings::get().useServer(options.server)) {
            std::cerr << "coconut-cup: --server needs an http:// or https:// URL, not \"" << options.server << "\"\n";
            return false;
        }
        Log::info("Maker server: " + options.server);
        // The local maker server signs with its own CA: without it every exchange fails on the
        // certificate, which is easy to mistake for the server being down.
        if (options.server.rfind("https://", 0) == 0 && options.caFile.empty())
            Log::info("An https server is trusted only with a system CA; for coconut-cup-server pass "
                      "--ca-file with the CA file it prints");
        return true;
    }
    const std::string url = maker::EmbeddedServer::useForEngine();
    if (url.empty()) {
        // The game still runs: every request fails as it would on a phone without a server.
        Log::warning("The embedded maker server could not start; server requests will fail");
    } else {
        Log::info("Embedded maker server: " + url);
    }
    return true;
}

}  // namespace cc::app

#include "tools/makerserver/EmbeddedServer.h"

#include <memory>
#include <mutex>

#include "framework/core/ServerSettings.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "tools/makerserver/MakerServer.h"

namespace cc::maker {

namespace {
std::mutex g_mutex;
std::unique_ptr<MakerServer> g_server;
bool g_failed = false;
}  // namespace

std::string EmbeddedServer::start() {
    std::lock_guard lock(g_mutex);
    if (!g_server && !g_failed) {
        // As many workers as connections the engine keeps to one host.
        auto s = std::make_unique<MakerServer>(MakerServerOptions{.workers = 32});
        if (s->start()) g_server = std::move(s);
        else {
            g_failed = true;
            Log::error("The embedded maker server could not start; the game runs without a server");
        }
    }
    return g_server ? g_server->httpsBaseUrl() : std::string();
}

MakerServer* EmbeddedServer::server() {
    std::lock_guard lock(g_mutex);
    return g_server.get();
}

std::string EmbeddedServer::useForEngine() {
    std::string base = start();
    MakerServer* s = server();
    if (!s) return {};
    ServerSettings& settings = ServerSettings::get();
    settings.useServer(base);
    // The same listener under its IP address stands in for the old-TLS host; level logs go to
    // "<app>.localhost" over plain HTTP, as the real log host speaks it.
    settings.oldTlsHost = urlAuthority(s->httpsAltBaseUrl());
    settings.levelLogScheme = "http";
    settings.levelLogHost = urlAuthority(s->httpBaseUrl());
    WebRequest::setCaFile(s->caFile());
    return base;
}

}  // namespace cc::maker

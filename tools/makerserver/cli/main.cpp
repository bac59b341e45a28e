// coconut-cup-server: the local maker server on fixed ports, for browsers and manual testing.
//   coconut-cup-server --port N [--https-port M] [--log FILE] [--bind ADDRESS]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/makerserver/MakerServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

int usage() {
    std::fprintf(stderr,
                 "usage: coconut-cup-server --port N [--https-port M] [--log FILE] [--bind ADDRESS]\n"
                 "  --port N        plain HTTP port (0 picks a free one)\n"
                 "  --https-port M  HTTPS port (default: a free port; -1: no HTTPS)\n"
                 "  --log FILE      append one JSON line per request received\n");
    return 2;
}

bool readPort(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < -1 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    cc::maker::MakerServerOptions o;
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            if (!readPort(argv[++i], o.httpPort) || o.httpPort < 0) return usage();
            havePort = true;
        } else if (a == "--https-port" && hasValue) {
            if (!readPort(argv[++i], o.httpsPort)) return usage();
        } else if (a == "--log" && hasValue) {
            o.logFile = argv[++i];
        } else if (a == "--bind" && hasValue) {
            o.bindAddress = argv[++i];
        } else {
            return usage();
        }
    }
    if (!havePort) return usage();
    // Before the server starts answering: a stop request that comes right after the first answer
    // must end the loop, not kill the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    cc::maker::MakerServer server(o);
    if (!server.start()) return 1;
    std::printf("coconut-cup-server: %s/\n", server.httpBaseUrl().c_str());
    if (server.httpsPort() > 0)
        std::printf("coconut-cup-server: %s/ (CA file %s)\n", server.httpsBaseUrl().c_str(), server.caFile().c_str());
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}

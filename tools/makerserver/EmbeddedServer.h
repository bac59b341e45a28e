#pragma once
// The game's default server: one local maker server per process, started on first use on free
// loopback ports and stopped at exit.
#include <string>

namespace cc::maker {

class MakerServer;

class EmbeddedServer {
public:
    // Starts the server if needed; returns its HTTPS base URL ("" when it cannot start).
    static std::string start();
    static MakerServer* server();  // nullptr before start() or after a failed start
    // Points the running engine's server settings and TLS trust at the embedded server; returns
    // its base URL ("" when it cannot start). Call after the Engine exists.
    static std::string useForEngine();
};

}  // namespace cc::maker

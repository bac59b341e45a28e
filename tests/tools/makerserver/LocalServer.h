#pragma once
// The local maker server shared by the tests of one test program, and helpers to drive
// frames until web traffic settles.
#include <functional>
#include <string>

#include "framework/core/ServerSettings.h"
#include "platform/engine/Harness.h"
#include "platform/net/WebRequest.h"
#include "tools/makerserver/MakerServer.h"

namespace cc::test {

inline maker::MakerServer& localServer() {
    static maker::MakerServer server;
    static const bool started = server.start();
    (void)started;
    return server;
}

// Points the running engine at the local server: the Android host is its HTTPS listener, the
// old-TLS host the same listener by IP address, level logs plain HTTP on "<app>.localhost".
inline void useLocalServer() {
    maker::MakerServer& s = localServer();
    s.clearFaults();
    s.clearAnswers();
    s.clearRequests();
    ServerSettings& settings = ServerSettings::get();
    settings.useServer(s.httpsBaseUrl());
    settings.oldTlsHost = urlAuthority(s.httpsAltBaseUrl());
    settings.levelLogScheme = "http";
    settings.levelLogHost = urlAuthority(s.httpBaseUrl());
    WebRequest::setCaFile(s.caFile());
}

// Steps frames until `done` holds, pausing briefly for socket activity between frames.
inline bool pumpUntil(Harness& h, const std::function<bool()>& done, int maxFrames = 3000) {
    return h.stepUntil(
        [&] {
            if (done()) return true;
            WebRequest::waitForActivity(2);
            return false;
        },
        maxFrames);
}

// Runs `frames` frames, each after a brief wait for socket activity while requests are open,
// so time-outs measure server time rather than how fast the loop spins.
inline void pumpFrames(Harness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (WebRequest::activeCount() > 0) WebRequest::waitForActivity(5);
        h.step();
    }
}

}  // namespace cc::test

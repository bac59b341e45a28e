// The game against the standalone maker server, given by one --server address: every exchange
// of a chain of levels (network list, house-ad list, played log, level logs) reaches that
// server with that scheme.
#include <gtest/gtest.h>

#if defined(COCONUT_CUP_PATH) && defined(MAKER_SERVER_PATH)
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/tools/makerserver/StandaloneServer.h"

namespace {

namespace fs = std::filesystem;
using cc::test::runGame;

struct Logged {
    std::string host;
    std::string path;
    nlohmann::json fields;
};

std::vector<Logged> readLog(const std::string& file) {
    std::vector<Logged> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        out.push_back({j["host"], j["path"], j["fields"]});
    }
    return out;
}

std::string portOf(const std::string& url) { return url.substr(url.rfind(':') + 1); }

TEST(ServerRun, OneServerAddressCarriesEveryExchangeOfAChainWithItsScheme) {
    const fs::path dir = fs::temp_directory_path() / ("cc-server-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string log = (dir / "requests.jsonl").string();
    // The start-up network list comes 2.5 s late: within its 5 s time-out on a phone, but a
    // headless clock that ran free while waiting would give up on it and show no network ad.
    cc::test::StandaloneServer server(
        MAKER_SERVER_PATH, {"--port", "0", "--https-port", "0", "--log", log, "--fault",
                            "/android/ad/videoad/videoad_ember_android.pl=delay:2500"});
    ASSERT_FALSE(server.https().empty());
    const std::string httpsByAddress = "https://127.0.0.1:" + portOf(server.https());
    struct Case {
        std::string server;
        std::string levelLogHost;  // as the server receives it
    } cases[] = {
        {server.http(), "coconutcup.localhost:" + portOf(server.http())},
        // An address has no app-name host to resolve: the logs go to it, naming that host.
        {httpsByAddress, "coconutcup.127.0.0.1:" + portOf(server.https())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        const size_t before = readLog(log).size();  // the server keeps appending to one file
        const std::string data = (dir / ("data-" + portOf(c.server))).string();
        std::string out = runGame("--headless --autopilot --levels 1-3 --data-dir " + data + " --server " + c.server +
                                  " --ca-file " + server.caFile())
                              .out;
        EXPECT_NE(out.find("ads shown=1"), std::string::npos) << out;
        EXPECT_EQ(out.find("VMWEB ERROR"), std::string::npos) << out;
        int playedLogs = 0, levelLogs = 0;
        std::vector<Logged> received = readLog(log);
        received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(before));
        for (const Logged& r : received) {
            SCOPED_TRACE(r.path);
            // The port tells the listener, so the scheme: nothing went anywhere else.
            EXPECT_EQ(portOf(r.host), portOf(c.server)) << r.host;
            if (r.path == "/android/ad/videoad/adnw_ember.pl") ++playedLogs;
            if (r.path == "/android/ad/pread/a.pl") {
                ++levelLogs;
                EXPECT_EQ(r.host, c.levelLogHost);
            }
        }
        EXPECT_EQ(playedLogs, 1);
        EXPECT_GE(levelLogs, 3);  // a start of each level
    }
    fs::remove_all(dir);
}

// The pictures a run downloads (pre-ad, app spot icons, shop spot pictures) are kept, on every
// device preset, so a second start of the same install downloads none of them again.
TEST(ServerRun, ASecondStartDownloadsNoPictureAgainOnEveryDevice) {
    const fs::path dir = fs::temp_directory_path() / ("cc-picture-cache-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string log = (dir / "requests.jsonl").string();
    cc::test::StandaloneServer server(MAKER_SERVER_PATH, {"--port", "0", "--log", log});
    ASSERT_FALSE(server.http().empty());
    auto pictures = [&](size_t from) {
        size_t n = 0;
        const std::vector<Logged> received = readLog(log);
        for (size_t i = from; i < received.size(); ++i) {
            const std::string& p = received[i].path;
            n += p.ends_with(".png") || p.ends_with(".jpg");
        }
        return n;
    };
    for (const char* device : {"desktop", "phone", "tablet"}) {
        SCOPED_TRACE(device);
        const std::string run = "--headless --frames 420 --device " + std::string(device) + " --data-dir " +
                                (dir / device).string() + " --server " + server.http();
        const size_t start = readLog(log).size();
        const std::string first = runGame(run).out;
        EXPECT_EQ(first.find("no place to keep"), std::string::npos) << first;
        const size_t again = readLog(log).size();
        EXPECT_GT(pictures(start), 0u) << "the first start shows pictures from the server";
        runGame(run);
        EXPECT_EQ(pictures(again), 0u) << "the second start takes them from the cache";
    }
    fs::remove_all(dir);
}

// The device language given on the command line is the one the servers are told.
TEST(ServerRun, TheCommandLineLanguageReachesTheStartUpQuery) {
    const fs::path dir = fs::temp_directory_path() / ("cc-server-language-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string log = (dir / "requests.jsonl").string();
    cc::test::StandaloneServer server(MAKER_SERVER_PATH, {"--port", "0", "--log", log});
    runGame("--headless --frames 60 --language japanese --data-dir " + (dir / "data").string() + " --server " +
            server.http());
    int preads = 0;
    for (const Logged& r : readLog(log)) {
        if (r.path != "/android/ad/pread/pread.pl") continue;
        ++preads;
        EXPECT_NE(r.fields.dump().find("\"app_la\",\"Japanese\""), std::string::npos) << r.fields.dump();
    }
    EXPECT_EQ(preads, 1);
    fs::remove_all(dir);
}

}  // namespace
#endif

/*
 * Exercises the maker server both inside the test process and as a separate program started with
 * command line options. Most requests go through the engine's WebRequest, which only moves on as
 * frames are stepped, so a test starts a request, pumps frames until it is done and then reads the
 * answer with the contract parsers. The in-process server is shared by the whole test program, and
 * its faults, answers and request record are cleared before each test. The separate program is
 * checked from outside, by its answers, its log file and its exit code.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

#include "framework/core/ServerContract.h"
#include "tools/makerserver/SampleContent.h"
#include "platform/render/Texture2D.h"
#include "tests/tools/makerserver/LocalServer.h"
#include "tests/tools/makerserver/StandaloneServer.h"

using namespace cc;
namespace c = cc::contract;
using cc::test::localServer;

namespace {

// Harness h is a member, so the engine exists before SetUp points it at the shared server. SetUp
// also clears what the previous test left there, so tests can run in any order.
class MakerServerTest : public ::testing::Test {
protected:
    void SetUp() override { cc::test::useLocalServer(); }
    // Sends the form and steps frames until the answer is in. It expects an empty error, so it
    // suits only paths that should succeed; tests of failing paths use WebRequest directly. A
    // failure is recorded with the path, but the request is still returned and the caller carries
    // on.
    std::shared_ptr<WebRequest> post(const std::string& path, WWWForm form = {}) {
        auto r = WebRequest::post(localServer().httpsBaseUrl() + path, form);
        EXPECT_TRUE(cc::test::pumpUntil(h, [&] { return r->isDone(); }));
        EXPECT_EQ(r->error(), "") << path;
        return r;
    }
    Harness h;
};

TEST_F(MakerServerTest, EveryExchangeAnswersInTheFormTheAppRelieson) {
    WWWForm landscape;
    landscape.addField("r_adtype", "l");
    auto pread = c::parseImageAddress(post(c::kPreadPath, landscape)->text());
    ASSERT_TRUE(pread);
    EXPECT_NE(pread->fileName.find("_landscape"), std::string::npos);
    EXPECT_NE(pread->fileName.find("com."), std::string::npos);
    auto picture = post(pread->url.substr(localServer().httpsBaseUrl().size()));
    ASSERT_TRUE(picture->image());
    EXPECT_GT(picture->image()->width(), picture->image()->height());
    EXPECT_TRUE(c::parseImageAddress(post(c::kPostadPath)->text()));

    for (const char* link : {c::kPreadRedirectPath, c::kAppSpotRedirectPath, c::kShopSpotRedirectPath,
                             c::kInterstitialRedirectPath, c::kMoreAppsPath})
        EXPECT_TRUE(c::parseLink(post(link)->text(), true)) << link;

    auto order = c::parseNetworkList(post(c::kVideoAdPriorityPath)->text());
    EXPECT_GT(order.waitSeconds, 0);
    // The same path gives a different kind of answer when the form carries getPrioList=startup.
    WWWForm startup;
    startup.addField("getPrioList", "startup");
    EXPECT_TRUE(c::parseStartupNetworkList(post(c::kVideoAdPriorityPath, startup)->text()).dontGetPrioList);
    EXPECT_GT(c::parseWholeSeconds(post(c::kAdPlayedLogPath)->text()), 0);

    auto choice = c::parseInterstitialChoice(post(c::kInterstitialPath)->text());
    EXPECT_FALSE(choice.name.empty());
    auto portrait = WebRequest::get(choice.portraitUrl);
    auto wide = WebRequest::get(choice.landscapeUrl);
    // Both pictures load side by side; the wait ends with the slower one.
    cc::test::pumpUntil(h, [&] { return portrait->isDone() && wide->isDone(); });
    ASSERT_TRUE(portrait->image());
    ASSERT_TRUE(wide->image());

    auto banner = post(c::kHouseAdsPath);
    EXPECT_TRUE(banner->image());
    // The final address is checked as well as the picture, because the requested path and the
    // address that serves the image may differ.
    EXPECT_NE(banner->finalUrl().rfind(".png"), std::string::npos);

    for (auto [list, folder] : {std::pair{c::kAppSpotListPath, c::kAppSpotIconFolder},
                                std::pair{c::kShopSpotListPath, c::kShopSpotIconFolder}}) {
        auto spots = c::parseSpotList(post(list)->text());
        ASSERT_TRUE(spots);
        EXPECT_GT(spots->reloadSeconds, 10);
        // An empty list would let the loop below pass without checking a single picture.
        ASSERT_FALSE(spots->entries.empty());
        for (const auto& e : spots->entries) EXPECT_TRUE(post(std::string(folder) + e + ".png")->image()) << e;
    }
    // A one-character body is what the oneCharacterBody fault sends, so a normal answer has to be
    // longer.
    for (const char* ignored : {c::kAgeGatePath, c::kRatingPath}) EXPECT_GT(post(ignored)->text().size(), 1u);
    auto index = post("/");
    EXPECT_NE(index->text().find(c::kHouseAdsPath), std::string::npos);
}

TEST_F(MakerServerTest, FaultsApplyPerPathAndCanBeCounted) {
    localServer().setFault(c::kAgeGatePath, maker::Fault::urlBody("https://localhost/next"));
    auto f = maker::Fault::oneCharacterBody();
    // The fault is spent after one request: the first post to this path gets "1", the second the
    // usual "OK".
    f.remaining = 1;
    localServer().setFault(c::kRatingPath, f);
    EXPECT_EQ(post(c::kAgeGatePath)->text(), "https://localhost/next");
    EXPECT_EQ(post(c::kRatingPath)->text(), "1");
    EXPECT_EQ(post(c::kRatingPath)->text(), "OK");
    // A path without a fault keeps its sample answer while the others misbehave.
    EXPECT_EQ(post(c::kPreadRedirectPath)->text().rfind("market://", 0), 0u);
    auto unknown = WebRequest::get(localServer().httpBaseUrl() + "/android/ad/nothing.pl");
    cc::test::pumpUntil(h, [&] { return unknown->isDone(); });
    EXPECT_EQ(unknown->error(), "HTTP/1.1 404 Not Found");
    // Decoded, the name reads ../../etc/passwd.jpg, which leaves the media folder. It must get the
    // same 404 as an unknown path.
    auto traversal = WebRequest::get(localServer().httpBaseUrl() + "/media/pp/..%2F..%2Fetc%2Fpasswd.jpg");
    cc::test::pumpUntil(h, [&] { return traversal->isDone(); });
    EXPECT_EQ(traversal->error(), "HTTP/1.1 404 Not Found");
}

// A game opens its connection, then may load a scene for seconds before the request goes out
// (transfers advance once a frame). The server must still answer it, not close it as idle.
TEST_F(MakerServerTest, AnswersAFirstRequestThatComesSecondsAfterTheConnection) {
    // The count is taken first, so the check at the end sees exactly one more request.
    const size_t before = localServer().requestsTo(c::kRatingPath).size();
    // A bare socket separates connecting from sending, so the silent gap can be placed between the
    // two.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(localServer().httpPort()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the real wait is the point
    // "Connection: close" makes the server end the connection after its answer, and that is what
    // ends the read loop below. Content-Length: 0 tells it that no body follows.
    const std::string request = std::string("POST ") + c::kRatingPath +
                                " HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // If the server had already closed the connection, sending could raise SIGPIPE and end the
    // whole test program; MSG_NOSIGNAL turns that into an error return.
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string answer;
    char buf[1024];
    // recv gives 0 once the server has closed and -1 on an error; either ends the loop with what
    // has arrived so far.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
    ::close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << "answer: \"" << answer << "\"";
    EXPECT_EQ(localServer().requestsTo(c::kRatingPath).size(), before + 1);
}

// The standalone program on a fixed port writes one JSON line per request.
TEST_F(MakerServerTest, StandaloneServerLogsMethodHostPathAndFieldsInOrder) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time from sharing a log.
    const std::string log = (fs::temp_directory_path() / ("cc-maker-log-" + std::to_string(getpid()) + ".jsonl")).string();
    // Process ids come round again, and an old file's first line could be taken for this run's.
    fs::remove(log);
    int port = 0;
    pid_t child = -1;
    // A port that another program may hold: try a few.
    for (int attempt = 0; attempt < 5 && child < 0; ++attempt) {
        // Stays within 20000 to 39999 and moves on by 131 with each attempt. Process id 3000 gives
        // 21000 first (7 * 3000 % 20000 = 1000), then 21131.
        port = 20000 + (getpid() * 7 + attempt * 131) % 20000;
        child = fork();
        if (child == 0) {
            execl(MAKER_SERVER_PATH, MAKER_SERVER_PATH, "--port", std::to_string(port).c_str(), "--https-port", "-1",
                  "--log", log.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stream flushing
            // that belong to the parent's copy of the program.
            _exit(127);
        }
        WWWForm form;
        // The name "a" is sent twice with "g" in between, so a log that merged or sorted the
        // fields would be noticed.
        form.addField("a", "12");
        form.addField("g", "1");
        form.addField("a", "again");
        std::shared_ptr<WebRequest> r;
        // The child needs a moment before it listens, so a failed request is retried up to 100
        // times, 20 ms apart.
        for (int i = 0; i < 100; ++i) {
            r = WebRequest::post("http://abc.localhost:" + std::to_string(port) + c::kLevelLogPath, form);
            cc::test::pumpUntil(h, [&] { return r->isDone(); });
            if (r->error().empty()) break;
            usleep(20000);
            int status = 0;
            // With WNOHANG this returns 0 while the child runs and its id once it has ended, so a
            // dead child is noticed without waiting.
            if (waitpid(child, &status, WNOHANG) == child) {
                child = -1;  // it could not bind: next port
                break;
            }
        }
    }
    // This must come before the kill: after five failed ports child is -1, and kill(-1, ...)
    // signals every process the user may signal.
    ASSERT_GT(child, 0);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    // A process ended by the signal itself does not count as exited, so the program has to handle
    // SIGTERM and leave with code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["method"], "POST");
    EXPECT_EQ(j["host"], "abc.localhost:" + std::to_string(port));
    EXPECT_EQ(j["path"], c::kLevelLogPath);
    // Fields are logged as pairs in an array, since an object could not hold "a" twice.
    EXPECT_EQ(j["fields"], nlohmann::json::parse(R"([["a","12"],["g","1"],["a","again"]])"));
    // The parsed object sorts its keys, so their order shows only in the raw line. Index 1 is just
    // after the opening brace.
    EXPECT_EQ(line.find("\"method\""), 1u);  // keys in the documented order
    fs::remove(log);
}

}  // namespace

namespace {

// The unnamed stream is destroyed at the end of its statement, so the bytes are written and the
// file closed before the path is handed out. The caller removes the file.
std::string writeTemp(const std::string& name, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::string path = (fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST_F(MakerServerTest, StandaloneServerServesGivenAnswersAndMisbehavesOnRequest) {
    const std::string answer = writeTemp("cc-answer.txt", "hello from a file");
    // Used as both the fault's path and its redirect target, so the redirect leads back to itself
    // until the client reaches its limit.
    const std::string more = std::string(c::kMoreAppsPath);
    cc::test::StandaloneServer server(MAKER_SERVER_PATH,
                                      {"--port", "0", "--https-port", "0",
                                       "--answer", std::string(c::kPreadPath) + "=" + answer,
                                       "--fault", std::string(c::kPostadPath) + "=status:503",
                                       "--fault", std::string(c::kAppSpotListPath) + "=delay:300",
                                       "--fault", std::string(c::kAppSpotListPath) + "=onechar",
                                       "--fault", std::string(c::kShopSpotListPath) + "=notfound",
                                       "--fault", more + "=redirect:" + more,
                                       "--fault", std::string(c::kAgeGatePath) + "=drop",
                                       "--fault", std::string(c::kHouseAdsPath) + "=badcert"});
    // An empty address means the program did not start or refused its options, and no request
    // below could reach it.
    ASSERT_FALSE(server.https().empty());
    // The program has its own CA file. This replaces the one chosen in SetUp, which the next
    // test's SetUp sets again.
    WebRequest::setCaFile(server.caFile());
    // One request and what should come of it. The kAppSpotListPath row covers two faults given for
    // one path, delay:300 and onechar, which must combine: the body "1", no sooner than 0.3
    // seconds.
    struct Case {
        std::string path;
        std::string error;  // prefix
        std::string text;
        double atLeastSeconds;
    } cases[] = {
        {c::kPreadPath, "", "hello from a file", 0},
        {c::kPostadPath, "HTTP/1.1 503 Service Unavailable", "", 0},
        {c::kAppSpotListPath, "", "1", 0.3},
        {c::kShopSpotListPath, "", "Not Found", 0},
        {more, "Number of redirects hit maximum amount", "", 0},
        {c::kAgeGatePath, "Transferred a partial file", "", 0},
        {c::kHouseAdsPath, "SSLException: ", "", 0},
        {c::kAdPlayedLogPath, "", "15", 0},  // untouched paths keep their sample answers
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        auto started = std::chrono::steady_clock::now();
        auto r = WebRequest::post(server.https() + k.path, WWWForm());
        // The frame limit is well above the default 3000, so a delayed answer has time to arrive.
        ASSERT_TRUE(cc::test::pumpUntil(h, [&] { return r->isDone(); }, 100000));
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Only the start is compared, which leaves the details after "SSLException: " open.
        EXPECT_EQ(r->error().rfind(k.error, 0), 0u) << r->error();
        if (k.error.empty()) {
            EXPECT_EQ(r->text(), k.text);
        }
        // Only a lower bound, so a slow machine cannot fail it.
        EXPECT_GE(took, k.atLeastSeconds);
    }
    std::filesystem::remove(answer);
}

// Covers an unknown fault kind, a status that is no number, a delay without one, a path without
// its leading slash and an answer file that does not exist.
TEST_F(MakerServerTest, StandaloneServerRefusesOptionsItCannotHonour) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--port", "0", "--fault", "/x.pl=sometimes"},
             {"--port", "0", "--fault", "/x.pl=status:abc"},
             {"--port", "0", "--fault", "/x.pl=delay:"},
             {"--port", "0", "--fault", "x.pl=drop"},
             {"--port", "0", "--answer", "/x.pl=/no/such/file"},
         }) {
        // In each row index 3 holds the faulty value, which names the case in a failure message.
        SCOPED_TRACE(args[3]);
        cc::test::StandaloneServer server(MAKER_SERVER_PATH, args);
        // 2 has to come from the program itself: a failed launch gives 127, and a server that
        // accepted the options and kept running gives -1 after ten seconds.
        EXPECT_EQ(server.exitCode(), 2);
    }
}

namespace {

TEST_F(MakerServerTest, TheSpotSamplesAreListsOfPlainNamesTheirPicturesAndAWellFormedLinkPerEntry) {
    // Holds one kind of spot, so both kinds go through the same checks.
    struct Spot {
        const char* list;
        const char* folder;
        const char* redirect;
        std::vector<std::string> entries;
        const char* linkPrefix;
    };
    for (const Spot& s : {Spot{c::kAppSpotListPath, c::kAppSpotIconFolder, c::kAppSpotRedirectPath,
                               maker::SampleContent::appSpotEntries(), "market://details?id=com.velmora."},
                          Spot{c::kShopSpotListPath, c::kShopSpotIconFolder, c::kShopSpotRedirectPath,
                               maker::SampleContent::shopSpotEntries(), "https://www.velmora.com/shop/"}}) {
        SCOPED_TRACE(s.list);
        auto list = c::parseSpotList(post(s.list)->text());
        ASSERT_TRUE(list);
        EXPECT_GT(list->reloadSeconds, 10);
        // Compares names and order, so a missing, extra or moved entry fails.
        EXPECT_EQ(list->entries, s.entries);
        for (const std::string& e : s.entries) {
            auto picture = post(std::string(s.folder) + e + ".png");
            ASSERT_TRUE(picture->image()) << e;
            EXPECT_EQ(picture->image()->width(), 128);
            WWWForm tap;
            // The picture's file name is sent in both the form and the query, but the link must
            // come back without the suffix: entry "abc" is sent as "abc.png" and answered with the
            // prefix followed by "abc".
            tap.addField("redirect_id", e + ".png");
            const std::string link = post(std::string(s.redirect) + "?" + e + ".png", tap)->text();
            EXPECT_EQ(link, s.linkPrefix + e);
            // Comparing the result with its own input shows that the parser had nothing to change.
            EXPECT_EQ(c::parseLink(link, false), link) << "well-formed as it comes";
        }
    }
    EXPECT_EQ(post(c::kMoreAppsPath)->text(), "market://search?q=pub:Velmora");
}

}  // namespace

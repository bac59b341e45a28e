/*
 * Checks the level log posts as the server receives them: the host they go to, their fields and
 * order, and the cases in which nothing is sent. The fixture points the settings at the local
 * server and creates the log component. A test may add the global object with an app name and
 * query, then calls a log method and pumps frames until the post arrives. The app name becomes the
 * first part of the host, and a default name and query serve when there is no global object.
 */
#include <gtest/gtest.h>

#include "framework/core/GlobalVariables.h"
#include "framework/core/VMNetwork.h"
#include "framework/core/VelmoraLevelLogs.h"
#include "platform/engine/SceneObject.h"
#include "tests/tools/makerserver/LocalServer.h"

using namespace cc;
using cc::test::localServer;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class LevelLogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cc::test::useLocalServer();
        logs = SceneObject::create("VelmoraLevelLogs")->addComponent<VelmoraLevelLogs>();
    }
    // Gives up after 600 frames and returns whatever has arrived, so a caller must check the size
    // before indexing. It counts every post since the last clear, not just new ones.
    std::vector<maker::ReceivedRequest> waitForLogs(size_t n) {
        cc::test::pumpUntil(h, [&] { return localServer().requestsTo("/android/ad/pread/a.pl").size() >= n; }, 600);
        return localServer().requestsTo("/android/ad/pread/a.pl");
    }
    std::string port() const { return std::to_string(localServer().httpPort()); }
    Harness h;
    VelmoraLevelLogs* logs = nullptr;
};

TEST_F(LevelLogsTest, PostsTheEventThenEveryQueryPieceInOrderToTheAppsHost) {
    auto* g = SceneObject::create(kGlobalObjectName)->addComponent<GlobalVariables>();
    g->global_app_name = "abc";
    // The odd pieces are deliberate: "own_apps=" stays with an empty value, "=empty" stays with an
    // empty name, and "broken", which has no equals sign, is dropped.
    g->global_app_query = "own_apps=&app_ver=1.0&app_name=abc&broken&=empty&user_id=u1";
    logs->makeLog(12, 1, "s");
    auto got = waitForLogs(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_FALSE(got[0].tls);
    EXPECT_EQ(got[0].host, "abc.localhost:" + port());
    Fields want = {{"a", "12"}, {"g", "1"},        {"s", "s"},     {"own_apps", ""},
                   {"app_ver", "1.0"}, {"app_name", "abc"}, {"", "empty"}, {"user_id", "u1"}};
    // Comparing the whole list checks the order and also that no further field was sent.
    EXPECT_EQ(got[0].fields, want);
}

TEST_F(LevelLogsTest, WithoutAGlobalObjectTheDefaultAppAndTestQueryServe) {
    logs->makestringLog("buy", "car3 paint2", "b");
    auto got = waitForLogs(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].host, std::string(VelmoraLevelLogs::kDefaultAppName) + ".localhost:" + port());
    EXPECT_EQ(got[0].field("a"), "buy");
    EXPECT_EQ(got[0].field("g"), "car3 paint2");
    EXPECT_EQ(got[0].field("s"), "b");
    EXPECT_EQ(got[0].field("app_name"), "velmoragameessentials");
}

TEST_F(LevelLogsTest, NothingIsSentWhileThePlatformReportsNoInternet) {
    EXPECT_TRUE(VMNetwork::VMOnline());  // the cached status says online
    h.setReachability(NetworkReachability::NotReachable);
    // If makeLog relied on the cached status, this post would go out. It is dropped and not kept
    // for later: only the second log arrives after the network is back.
    logs->makeLog(3, 1, "t");
    h.setReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    logs->makeLog(4, 1, "w");
    auto got = waitForLogs(1);
    // Ten more frames give the first log a chance to arrive late, which is why the list is read
    // again afterwards.
    h.step(10);
    got = localServer().requestsTo("/android/ad/pread/a.pl");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].field("a"), "4");
}

TEST_F(LevelLogsTest, OneServerAddressCarriesTheLogsWhateverItsSchemeAndHost) {
    auto* g = SceneObject::create(kGlobalObjectName)->addComponent<GlobalVariables>();
    g->global_app_name = "coconutcup";
    const std::string https = std::to_string(localServer().httpsPort());
    struct Case {
        std::string server;
        bool tls;
        std::string host;  // as the server receives it
    } cases[] = {
        {localServer().httpBaseUrl(), false, "coconutcup.localhost:" + port()},
        // The certificate must name the app's own host for this one.
        {localServer().httpsBaseUrl(), true, "coconutcup.localhost:" + https},
        // No name to resolve under an address: the address, with the app's host named.
        {localServer().httpsAltBaseUrl(), true, "coconutcup.127.0.0.1:" + https},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // Without this the post of the previous case would satisfy the wait at once, and its host
        // would be compared instead.
        localServer().clearRequests();
        ASSERT_TRUE(ServerSettings::get().useServer(c.server));
        logs->makeLog(5, 1, "w");
        auto got = waitForLogs(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].tls, c.tls);
        EXPECT_EQ(got[0].host, c.host);
        EXPECT_EQ(got[0].field("s"), "w");
    }
}

TEST_F(LevelLogsTest, APostTheServerNeverAnswersIsGivenUp) {
    localServer().setFault("/android/ad/pread/a.pl", maker::Fault::delay(60));
    logs->postTimeout = 0.3f;
    logs->makeLog(7, 1, "s");
    ASSERT_EQ(waitForLogs(1).size(), 1u);
    // The server lists a request when it receives it, before the delay, so the post is already
    // seen while its transfer is still open.
    EXPECT_EQ(WebRequest::activeCount(), 1u);
    // Frames wait at most 2 ms each for socket activity: some 3 s, against the server's 60.
    EXPECT_TRUE(cc::test::pumpUntil(h, [] { return WebRequest::activeCount() == 0; }, 1500));
    localServer().clearFaults();
}

TEST_F(LevelLogsTest, TheFirstComponentStaysTheInstanceAndSurvivesSceneLoads) {
    auto* second = SceneObject::create("VelmoraLevelLogs")->addComponent<VelmoraLevelLogs>();
    EXPECT_EQ(VelmoraLevelLogs::instance(), logs);
    // Without this check the line above would also pass if addComponent had handed back the first
    // component again.
    EXPECT_NE(second, logs);
    EXPECT_TRUE(logs->sceneObject().isPersistent());
}

}  // namespace

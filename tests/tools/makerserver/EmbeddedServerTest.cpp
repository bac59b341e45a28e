/*
 * Checks that the embedded server takes over both of the engine's routes: a spot list fetched over
 * HTTPS and a level log sent over plain HTTP. The engine's own classes send both, and the server's
 * request record shows what arrived.
 */
#include <gtest/gtest.h>

#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMWeb.h"
#include "framework/core/VelmoraLevelLogs.h"
#include "platform/engine/SceneObject.h"
#include "tests/tools/makerserver/LocalServer.h"
#include "tools/makerserver/EmbeddedServer.h"

using namespace cc;

TEST(EmbeddedServer, PointsTheEngineAtItselfForAdsAndLevelLogs) {
    Harness h;
    std::string base = maker::EmbeddedServer::useForEngine();
    // Searching backwards from position 0 makes this a prefix test, so whatever port follows is
    // accepted.
    ASSERT_EQ(base.rfind("https://localhost:", 0), 0u) << base;
    EXPECT_EQ(maker::EmbeddedServer::start(), base);  // one server per process
    maker::MakerServer* server = maker::EmbeddedServer::server();
    ASSERT_TRUE(server);

    auto* web = VelmoraWeb::VMWeb::Instance();
    web->retrieveText(ServerSettings::get().androidUrl(contract::kAppSpotListPath), WWWForm(), 4, 10);
    auto* logs = SceneObject::create("VelmoraLevelLogs")->addComponent<VelmoraLevelLogs>();
    logs->makeLog(1, 1, "s");
    // The two requests may finish in either order, so the wait covers both.
    EXPECT_TRUE(test::pumpUntil(h, [&] { return web->status && !server->requestsTo(contract::kLevelLogPath).empty(); }));
    EXPECT_FALSE(web->error);
    EXPECT_TRUE(contract::parseSpotList(web->textResult));
    EXPECT_EQ(server->requestsTo(contract::kLevelLogPath)[0].host,
              std::string(VelmoraLevelLogs::kDefaultAppName) + ".localhost:" + std::to_string(server->httpPort()));
}

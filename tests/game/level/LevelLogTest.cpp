// The level reports its start to the level-log server through the persistent level-log object.
#include <gtest/gtest.h>

#include "framework/core/ServerContract.h"
#include "framework/core/VelmoraLevelLogs.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/tools/makerserver/LocalServer.h"

namespace cc::game::testing {
namespace {

// The order of the posted fields is part of what is checked, since they are compared by position.
TEST(LevelLogs, LevelStartPostsLevelGroupAndCodeToTheLevelLogServer) {
    LevelFixture f;
    test::useLocalServer();
    // The log object is created before the level is built, so it is there when the level start is
    // reported.
    SceneObject::create("VelmoraLevelLogs")->addComponent<VelmoraLevelLogs>();
    f.build(12);
    maker::MakerServer& server = test::localServer();
    // The request arrives over several frames, so the test keeps pumping until the server has seen
    // one.
    ASSERT_TRUE(test::pumpUntil(f.h, [&] { return !server.requestsTo(contract::kLevelLogPath).empty(); }));
    const auto fields = server.requestsTo(contract::kLevelLogPath).front().fields;
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"a", "12"}));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"g", "1"}));
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"s", "s"}));
}

TEST(LevelLogs, NoLevelLogObjectMeansNoLog) {
    LevelFixture f;
    test::useLocalServer();
    f.build(12);
    // Absence cannot be waited for, so thirty frames give a wrongly sent request time to show up.
    f.h.step(30);
    EXPECT_TRUE(test::localServer().requestsTo(contract::kLevelLogPath).empty());
}

}  // namespace
}  // namespace cc::game::testing

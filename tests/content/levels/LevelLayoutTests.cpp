// The twenty shipped layouts and the layout parser's errors.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "content/LevelLayout.h"

using namespace cc::content;

namespace {
// Levels 1-2 need 1 coin, 3-5 need 3, 6-10 need 5, 11-15 need 7 and the rest 10.
int coinTarget(int level) { return level <= 2 ? 1 : level <= 5 ? 3 : level <= 10 ? 5 : level <= 15 ? 7 : 10; }

std::string minimal() {
    return "level 4\nclock 40\ncountdown 5\nmodewait 5\nspawn 0 0 0\ntrack 10\n"
           "point 0 0\npoint 50 0\npoint 25 40\ncoin 10 0\ncheckpoint 50 0 90\ntrackend 0 0 0\n";
}

// Returns the parser's message, or an empty text when the layout parses. The path is only a label
// for the message; the text comes from the argument.
std::string error(const std::string& text) {
    try {
        parseLevelLayout(text, "content/levels/level04.txt");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ShippedLayouts, EveryLevelIsARaceableIsland) {
    float previousNeed = 0;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        LevelLayout l = loadLevelLayout(levelLayoutPath(level));
        EXPECT_EQ(l.level, level);
        EXPECT_EQ(l.levels, 20);
        EXPECT_GE(l.countdown, 5.0f);
        // Four coins more than the target must lie on the island, so a player can miss some: level
        // 7 has a target of 5 and needs at least 9.
        EXPECT_GE(static_cast<int>(l.coins.size()), coinTarget(level) + 4);
        EXPECT_GE(l.ramps.size(), 1u);
        EXPECT_GE(l.checkpoints.size(), 3u);
        EXPECT_GE(l.track.size(), 10u);
        // The race clock: 30 s on the first three levels; a lap at a kid's pace fits it.
        const float clock = level <= 3 ? 30.0f : l.clock;
        // At 17 units a second a clock of 30 s allows a lap of just under 510.
        EXPECT_LT(l.lapLength() / 17.0f, clock);
        // Harder from level to level: a higher average speed is needed to get round in time.
        const float need = l.lapLength() / clock;
        // Strictly greater: a lap of 450 in 30 s needs 15 a second, so the next level must need
        // more. While the clock stays at 30 s the lap itself has to grow.
        EXPECT_GT(need, previousNeed);
        previousNeed = need;
        // Everything on the island.
        for (const auto& p : l.track) EXPECT_LT(std::pow(p.x / l.islandRx, 2) + std::pow(p.z / l.islandRz, 2), 1.0f);
        // The island is an ellipse. With radii 80 and 60 the point (40, 30) gives 0.25 + 0.25 =
        // 0.5 and is inside, while (80, 0) gives 1 and fails.
        for (const auto& c : l.coins) EXPECT_LT(std::pow(c.x / l.islandRx, 2) + std::pow(c.z / l.islandRz, 2), 1.0f);
    }
}

TEST(LayoutParser, ReadsEveryStatement) {
    LevelLayout l = parseLevelLayout(minimal() +
                                         "theme snow\nisland 80 60\nramp 25 0 90 8 1.5\npiece spin 40 10 0\n"
                                         "pillar 5 5 4\ncrate 6 6\npalm 7 7\ncoin 20 0 2 # raised\n",
                                     "x.txt");
    EXPECT_EQ(l.level, 4);
    EXPECT_TRUE(l.snow);
    EXPECT_FLOAT_EQ(l.islandRx, 80);
    ASSERT_EQ(l.ramps.size(), 1u);
    EXPECT_FLOAT_EQ(l.ramps[0].height, 1.5f);
    EXPECT_EQ(l.pieces[0].kind, "spin");
    EXPECT_EQ(l.coins.size(), 2u);
    // Coins keep the order of the text, so index 1 is the appended one, and its third number is
    // the height.
    EXPECT_FLOAT_EQ(l.coins[1].y, 2.0f);
    // The lap includes the way from the last point back to the first: 50 + 2 x 47.17 is about
    // 144.34.
    EXPECT_NEAR(l.lapLength(), 50 + 2 * std::hypot(25.0f, 40.0f), 1e-3);
}

TEST(LayoutParser, HazardsKeepTheirKindPlaceAndOrder) {
    LevelLayout l = parseLevelLayout(minimal() +
                                         "hazard mine 1 2\nhazard totem 3 4 90\nhazard box 5 6\n"
                                         "hazard wreck 7 8 180\nhazard breakable 9 10\n",
                                     "x.txt");
    ASSERT_EQ(l.hazards.size(), 5u);
    const HazardKind order[] = {HazardKind::Mine, HazardKind::Totem, HazardKind::Box, HazardKind::Wreck,
                                HazardKind::Breakable};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.hazards[i].kind, order[i]);
        // The coordinates in the text count up from 1 to 10, so hazard 3 is at (7, 8), and a
        // swapped x and z or a changed order would show.
        EXPECT_FLOAT_EQ(l.hazards[i].at.x, 1.0f + 2.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(l.hazards[i].at.z, 2.0f + 2.0f * static_cast<float>(i));
    }
    // The heading may be left out and is then 0.
    EXPECT_FLOAT_EQ(l.hazards[0].at.heading, 0.0f);
    EXPECT_FLOAT_EQ(l.hazards[3].at.heading, 180.0f);
}

TEST(LayoutParser, BadInputNamesTheFileAndThePiece) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Cuts the line holding the first match of the key, line break included. The key must occur in
    // the text and match first where it is meant to: "point 25" takes out the third track point
    // and leaves two.
    auto without = [](const std::string& key) {
        std::string t = minimal();
        size_t at = t.find(key);
        t.erase(at, t.find('\n', at) - at + 1);
        return t;
    };
    const Case cases[] = {
        {without("spawn"), "content/levels/level04.txt: missing 'spawn'"},
        {without("trackend"), "content/levels/level04.txt: missing 'trackend'"},
        {without("checkpoint"), "content/levels/level04.txt: missing 'checkpoint'"},
        {without("coin"), "content/levels/level04.txt: missing 'coin'"},
        {without("point 25"), "missing track points"},
        {minimal() + "coin 3 x\n", "line 13: 'x' is not a number"},
        {minimal() + "ramp 1 2\n", "line 13: 'ramp' needs a heading"},
        {minimal() + "boost 1 2\n", "line 13: unknown statement 'boost'"},
        {minimal() + "countdown 3\n", "countdown must be at least 5"},
        {minimal() + "piece rocket 1 1 0\n", "piece must be 'spin' or 'catapult'"},
        {minimal() + "palm 1 2 3\n", "unexpected '3'"},
        {minimal() + "hazard lava 1 2\n", "line 13: hazard must be 'mine', 'totem', 'box', 'wreck' or 'breakable', not 'lava'"},
        {minimal() + "hazard mine 1\n", "line 13: 'hazard' needs z"},
        {minimal() + "hazard\n", "line 13: 'hazard' needs a kind"},
        {minimal() + "hazard totem 1 2 x\n", "line 13: 'x' is not a number"},
        {minimal() + "hazard wreck 1 2 90 4\n", "line 13: unexpected '4'"},
        {"", "missing 'level'"},
    };
    // Only part of the message has to match. A layout that wrongly parses gives an empty text,
    // which contains none of the expected parts and so fails too.
    for (const Case& c : cases) EXPECT_NE(error(c.text).find(c.expected), std::string::npos) << error(c.text);
}

TEST(LayoutParser, UnreadableFileIsNamed) {
    try {
        loadLevelLayout("/nonexistent/level99.txt");
        // Reached only if nothing was thrown; without it a silent load would pass.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/level99.txt"), std::string::npos);
    }
}

// Runs the game headless as a check script would: scripted input in, telemetry and the UI dump out.
#include <gtest/gtest.h>

#ifdef COCONUT_CUP_PATH
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using RunResult = cc::test::GameRun;

class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cc-cmdline-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string script(const std::string& text) {
        const std::string path = (dir / "input.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    cc::test::GameRun run(const std::string& args) {
        return cc::test::runGame("--headless --offline --dev-run --data-dir " + (dir / "data").string() + " " + args);
    }
    std::filesystem::path dir;
};

TEST_F(CommandLineRun, AMalformedScriptStopsTheRunWithExitTwoNamingTheLine) {
    RunResult r = run("--scene 3 --input " + script("1 key Up down\n2 key Up sideways\n"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("line 2: a key goes down or up: 2 key Up sideways"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene 3"), std::string::npos) << "nothing was run";

    r = run("--scene 3 --input " + script("20 tap NoSuchButton\n"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("line 1: no active UI element \"NoSuchButton\" to tap"), std::string::npos) << r.out;
}

TEST_F(CommandLineRun, AnUnknownDeviceIsRefused) {
    RunResult r = run("--device toaster --frames 5");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("unknown --device preset \"toaster\""), std::string::npos) << r.out;
}

// The main menu saves the chosen car when the app quits: a run that ends after its frames quits
// too, so the choice is in the file that --dump-prefs then reads (without writing anything).
TEST_F(CommandLineRun, AFramesLimitedRunQuitsAndDumpPrefsOnlyReads) {
    const std::string missing = (dir / "never-made").string();
    RunResult r = run("--dump-prefs --data-dir " + missing);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("no preferences stored in " + missing), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(missing)) << "dumping made the folder";

    r = run("--scene 1 --frames 30");
    ASSERT_EQ(r.code, 0) << r.out;
    r = run("--dump-prefs");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("carcaro\tint\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("last good copy"), std::string::npos) << r.out;

    // The main file gone, the last good copy is shown and said to be.
    std::filesystem::remove(dir / "data" / "prefs.dat");
    r = run("--dump-prefs");
    EXPECT_NE(r.out.find("showing the last good copy"), std::string::npos) << r.out;
}

// A developer who asks for a level's scene plays that level, chosen as the level selection
// chooses it: the level's own restart replays it, and the choice is stored over an older one.
TEST_F(CommandLineRun, ALevelsSceneOnTheCommandLinePlaysThatLevel) {
    const std::string restart = script("30 tap MediumStabilisationButton\n40 tap MenuButton\n50 tap RestartButton\n");
    RunResult r = run("--scene 14 --frames 90 --input " + restart);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string level12 = "scene 14: Level12\n";
    const size_t first = r.out.find(level12);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(level12, first + 1), std::string::npos) << "the restart replays level 12: " << r.out;

    struct Case {
        const char* scene;
        const char* stored;  // "loadedlevel" after the run
    };
    const Case cases[] = {
        {"Level5", "5"},  // by name, over the stored 12
        {"1", "5"},       // the main menu keeps the player's choice
        {"22", "20"},     // the last level
    };
    for (const Case& c : cases) {
        r = run(std::string("--scene ") + c.scene + " --frames 3");
        ASSERT_EQ(r.code, 0) << r.out;
        r = run("--dump-prefs");
        EXPECT_NE(r.out.find(std::string("loadedlevel\tint\t") + c.stored + "\n"), std::string::npos) << c.scene << ": " << r.out;
    }
}

TEST_F(CommandLineRun, ALevelTracesTheCarEverySecondAndDumpsItsUiAtTheEnd) {
    // Ten traced seconds (0 to 9) of level 1 with the mode window answered by name; the scene is
    // there from the first frame, so the run stops a little short of the line at ten seconds.
    RunResult r = run("--scene 3 --frames 590 --trace-car --dump-ui --input " + script("30 tap MediumStabilisationButton\n"));
    ASSERT_EQ(r.code, 0) << r.out;
    int seconds = 0;
    bool menuButton = false;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        int t = 0, grounded = 0, x = 0, y = 0, bw = 0, bh = 0, used = 0;
        float speed = 0, slip = 0, up = 0;
        if (line.rfind("car ", 0) == 0) {
            ASSERT_EQ(std::sscanf(line.c_str(), "car t=%d speed=%f slip=%f up=%f grounded=%d%n", &t, &speed, &slip, &up,
                                  &grounded, &used),
                      5)
                << line;
            EXPECT_EQ(static_cast<size_t>(used), line.size()) << line;
            EXPECT_EQ(t, seconds++) << "one line per second, in order";
            EXPECT_TRUE(grounded == 0 || grounded == 1) << line;
        }
        if (std::sscanf(line.c_str(), "ui MenuButton %d %d %d %d", &x, &y, &bw, &bh) == 4) menuButton = bw > 0 && bh > 0;
    }
    EXPECT_EQ(seconds, 10) << r.out;
    EXPECT_TRUE(menuButton) << r.out;
    EXPECT_EQ(r.out.find("ui MediumStabilisationButton"), std::string::npos) << "the mode window was answered";
    EXPECT_GT(r.out.rfind("ui "), r.out.rfind("car t=")) << "the dump comes at the end";
    EXPECT_EQ(r.out.find("ui-problem"), std::string::npos) << "the level screen fits: " << r.out;
    // Offline, the maker's offline banner is up along the top, and the dump says where.
    int bx = 0, by = 0, bw = 0, bh = 0;
    const size_t cover = r.out.find("ui-cover banner ");
    ASSERT_NE(cover, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + cover, "ui-cover banner %d %d %d %d", &bx, &by, &bw, &bh), 4) << r.out;
    EXPECT_LE(by, 0);
    EXPECT_GT(bh, 0);
}

}  // namespace
#endif

// Starts the game in a real window (SDL's offscreen driver) and reads back the very first frame
// it presents: a player must never be shown a black window while the app starts.
#include <gtest/gtest.h>

#ifdef COCONUT_CUP_PATH
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Texture2D.h"
#include "tests/app/GameRun.h"

namespace {

class FirstFrameWindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cc-firstframe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The first presented frame of a windowed start with a fresh data directory, decoded.
    std::shared_ptr<cc::Texture2D> firstFrame(const std::string& name, const std::string& args) {
        const std::string png = (dir / (name + ".png")).string();
        const cc::test::GameRun r = cc::test::runGame("--offline --frames 1 --screenshot " + png + " --data-dir " +
                                                      (dir / name).string() + " " + args);
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(png, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return cc::Texture2D::decode(bytes.data(), bytes.size(), png);
    }
    std::filesystem::path dir;
};

// Share of pixels a player sees as black (every channel near zero).
float blackShare(const cc::Texture2D& frame) {
    int black = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const cc::Color c = frame.getPixel(x, y);
            if (c.r < 0.07f && c.g < 0.07f && c.b < 0.07f) ++black;
        }
    return static_cast<float>(black) / static_cast<float>(frame.width() * frame.height());
}

TEST_F(FirstFrameWindowRun, TheFirstFrameAPlayerSeesIsADrawnScreenNotABlackWindow) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    cc::Engine engine;  // decoding reads the engine's picture limits
    const struct {
        const char* name;
        const char* args;
        bool startScreen;  // the start-up screen: its sky from edge to edge (the version label aside)
    } starts[] = {
        {"plain", "", true},                            // while the pre-ad is fetched
        {"premium", "--edition premium", true},         // no pre-ad: until the menu comes
        {"agecheck", "--edition agecheck", false},      // a first start under age verification: the age gate
        {"portrait", "--device phone-portrait", true},  // a tall window
        {"menu", "--scene 1", false},                   // a developer start in the main menu
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        const auto frame = firstFrame(s.name, s.args);
        ASSERT_TRUE(frame);
        EXPECT_LT(blackShare(*frame), 0.25f);  // tyres and shadows are dark, a window nobody painted is all black
        if (!s.startScreen) continue;
        const int w = frame->width(), h = frame->height();
        for (auto [x, y] : {std::pair{2, h / 4}, {w - 3, h / 4}, {2, h - 3}, {w - 3, h - 3}}) {
            const cc::Color c = frame->getPixel(x, y);
            EXPECT_NEAR(c.r, 0.45f, 0.03f) << x << "," << y;
            EXPECT_NEAR(c.g, 0.78f, 0.03f) << x << "," << y;
            EXPECT_NEAR(c.b, 0.95f, 0.03f) << x << "," << y;
        }
    }
}

}  // namespace

#endif  // COCONUT_CUP_PATH

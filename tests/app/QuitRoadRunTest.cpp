// The way out of the app, played on the real binary against the standalone maker server: back
// in the main menu, more apps, back again, quit, the rating prompt's feedback form, the post-ad,
// and the process ends by itself with exit code 0. The server's request log shows the
// exchanges in that order.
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
using cc::test::GameRun;
using cc::test::runGame;

TEST(QuitRoadRun, BackQuitThePromptAndThePostAdEndTheProcessWithExitZero) {
    const fs::path dir = fs::temp_directory_path() / ("cc-quit-road-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string log = (dir / "requests.jsonl").string();
    cc::test::StandaloneServer server(MAKER_SERVER_PATH, {"--port", "0", "--log", log});
    ASSERT_FALSE(server.http().empty());
    const std::string script = (dir / "quit.txt").string();
    std::ofstream(script) << "60 key Escape down\n61 key Escape up\n"
                             "90 tap more\n"
                             "150 key Escape down\n151 key Escape up\n"
                             "180 tap quit\n"
                             "240 tap RateNo\n"
                             "260 tap FeedbackInput\n"
                             "270 text More\\scars,\\splease!\\nThank you\n"
                             "290 tap FeedbackSend\n"
                             "700 key Escape down\n701 key Escape up\n"
                             // Still running here, the app would find no quit button and end
                             // the run with exit code 2: it must have ended by itself before.
                             "1500 tap quit\n";
    const GameRun r = runGame("--headless --scene 1 --data-dir " + (dir / "data").string() +
                          " --server " + server.http() + " --input " + script);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene 0: PrePostAd"), std::string::npos) << r.out;

    std::vector<nlohmann::json> received;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) received.push_back(nlohmann::json::parse(line));
    std::vector<std::string> road;
    for (const auto& j : received) {
        const std::string path = j["path"];
        if (path == "/android/ad/quit/more_apps.pl" || path == "/android/ad/feedback/rating.pl" ||
            path == "/android/ad/postad/postad.pl")
            road.push_back(path);
        if (path == "/android/ad/feedback/rating.pl") {
            std::string feedback;
            for (const auto& f : j["fields"])
                if (f[0] == "feedback") feedback = f[1];
            EXPECT_EQ(feedback, "More cars, please!\nThank you");
        }
    }
    EXPECT_EQ(road, (std::vector<std::string>{"/android/ad/quit/more_apps.pl", "/android/ad/feedback/rating.pl",
                                              "/android/ad/postad/postad.pl"}));
    fs::remove_all(dir);
}

}  // namespace
#endif

#include <SDL2/SDL.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using namespace cc::testing;

namespace {

// What a game could read from input in the current frame.
std::string inputSeen() {
    std::ostringstream o;
    o << Time::frameCount() << " up=" << Input::getKey(KeyCode::UpArrow) << " q=" << Input::getKey(KeyCode::Q)
      << " tilt=" << Input::acceleration().x << "," << Input::acceleration().y;
    for (const Touch& t : Input::touches())
        o << " touch(" << t.position.x << "," << t.position.y << "," << static_cast<int>(t.phase) << ")";
    return o.str();
}

void pushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void pushClick(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace

// A windowed session on the simulated clock, recorded and played back headless, shows the game
// the very same input frame by frame.
TEST_F(WindowTest, ARecordedSessionReplaysHeadlessFrameByFrame) {
    harness.reset();
    open(320, 240, 1.0 / 60.0);
    const std::string path = (std::filesystem::temp_directory_path() / "cc-record-replay-test.txt").string();
    std::vector<std::string> live;
    int screenW = 0, screenH = 0;
    {
        InputScriptRecorder rec(path);
        ASSERT_TRUE(rec.ok());
        backend->setRecorder(&rec);
        auto frame = [&] {
            harness->step();
            live.push_back(inputSeen());
        };
        frame();
        pushKey(SDLK_UP, true);
        frame();
        frame();
        pushClick(80, 60, true);
        frame();
        pushClick(80, 60, false);
        pushKey(SDLK_q, true);  // leans the simulated phone left over the next frames
        for (int i = 0; i < 6; ++i) {
            frame();
            SDL_Delay(10);
        }
        pushKey(SDLK_q, false);
        pushKey(SDLK_UP, false);
        frame();
        frame();
        backend->setRecorder(nullptr);
        screenW = Screen::width();
        screenH = Screen::height();
        // The simulated clock: exactly one frame time per frame, however long the frames took.
        EXPECT_NEAR(Time::timeAsDouble(), static_cast<double>(live.size()) / 60.0, 1e-6);
    }
    harness.reset();

    std::string why;
    auto script = InputScript::load(path, why);
    std::filesystem::remove(path);
    ASSERT_TRUE(script) << why;
    Harness replay;
    Screen::state().width = screenW;
    Screen::state().height = screenH;
    InputScriptPlayer player(replay.engine(), *script);
    std::vector<std::string> played;
    for (size_t i = 0; i < live.size(); ++i) {
        replay.step();
        played.push_back(inputSeen());
    }
    EXPECT_EQ(played, live);
    EXPECT_LT(live[5].find("tilt=-"), live[5].size()) << "the tilt keys leaned the phone: " << live[5];
}

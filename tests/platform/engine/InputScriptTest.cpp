/*
 * Checks the text format for scripted input from end to end: parsing and its error messages,
 * playing events into Input, and recording events to a file that loads back. A script is parsed or
 * loaded first, then handed to an InputScriptPlayer attached to the engine, and each step of the
 * harness plays the events of that frame. A tap by name goes through a locator callback, and one
 * that finds nothing ends the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/engine/Harness.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

using namespace cc;

namespace {

// For scripts that should be valid: a parse error fails the test with its reason, and an empty
// script is returned so that the test can go on.
InputScript parsed(const std::string& text) {
    std::string why;
    auto s = InputScript::parse(text, why);
    EXPECT_TRUE(s) << why;
    return s ? *s : InputScript{};
}

TEST(InputScript, MalformedLinesAreRejectedNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"10 key Up down\n12 key Up sideways\n", "line 2: a key goes down or up: 12 key Up sideways"},
        {"# fine\n\n  7 key Banana down", "line 3: unknown key \"Banana\""},
        {"x key Up down", "line 1: the frame must be a whole number"},
        {"-4 key Up down", "line 1: the frame must be a whole number"},
        {"3", "line 1: expected <frame> <key|tap|text|axis|tilt>"},
        {"3 text", "line 1: expected <frame> text <characters>"},
        {"3 hop 1 2", "line 1: unknown event \"hop\""},
        {"3 tap", "line 1: expected <frame> tap"},
        {"3 axis Horizontal 1.5", "line 1: an axis value lies in -1..1"},
        {"3 axis Sideways 0.5", "line 1: the axes are Horizontal and Vertical"},
        {"3 axis Vertical nan", "line 1: an axis value lies in -1..1"},
        {"3 tilt 0 0", "line 1: expected <frame> tilt"},
        {"3 tilt 0 a 1", "line 1: tilt needs three numbers"},
        {"3 key Up down extra", "line 1: expected <frame> key <name> down|up"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(InputScript::parse(c.text, why)) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << " -> " << why;
    }
}

TEST(InputScript, TypedTextReachesTheTextInputOfItsFrameAndARecordingKeepsIt) {
    // Escapes keep what a line cannot hold as it stands: a line break, spaces at either end.
    const std::string typed = " Hi there\\ \ncars";
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("cc-input-text-" + std::to_string(::getpid()) + ".txt")).string();
    {
        // The recorder is destroyed at the end of the block, before the file is loaded.
        InputScriptRecorder rec(path);
        ASSERT_TRUE(rec.ok());
        rec.text(3, typed);
    }
    std::string why;
    auto s = InputScript::load(path, why);
    std::filesystem::remove(path);
    ASSERT_TRUE(s) << why;
    ASSERT_EQ(s->events.size(), 1u);
    EXPECT_EQ(s->events[0].name, typed);
    Harness h;
    // After C++ unescaping the script holds Hello\s and w\\x. The first plays as "Hello" with a
    // trailing space, the second as w, one backslash and x.
    InputScriptPlayer player(h.engine(), parsed("2 text Hello\\s\n3 text w\\\\x\n"));
    h.step();
    EXPECT_EQ(Input::inputString(), "");
    h.step();
    EXPECT_EQ(Input::inputString(), "Hello ");
    h.step();
    EXPECT_EQ(Input::inputString(), "w\\x");
    h.step();
    EXPECT_EQ(Input::inputString(), "") << "typed text lasts one frame";
}

TEST(InputScript, KeysAxesAndTiltReachInputInTheirFrame) {
    Harness h;
    // Two events may share a frame, as in frames 3 and 6, and a letter key may be written in lower
    // case.
    InputScriptPlayer player(h.engine(), parsed("# gas, then steer\n"
                                                "3 key Up down   # a comment after an event\n"
                                                "3 key d down\n"
                                                "5 key Up up\n"
                                                "6 axis Horizontal -0.25\n"
                                                "6 tilt 0.5 0 -1\n"));
    h.step(2);
    EXPECT_FALSE(Input::getKey(KeyCode::UpArrow));
    h.step();  // frame 3
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::UpArrow));
    EXPECT_TRUE(Input::getKey(KeyCode::D));
    EXPECT_GT(Input::getAxis("Vertical"), 0.0f);
    h.step(2);  // frame 5
    EXPECT_TRUE(Input::getKeyUp(KeyCode::UpArrow));
    EXPECT_GT(Input::getAxis("Horizontal"), 0.0f);  // D still held
    h.step();   // frame 6: the held axis wins over the key
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.25f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -0.25f);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.5f);
    EXPECT_TRUE(player.finished());
}

TEST(InputScript, TapsTouchAtTopLeftPixelsForOneFrame) {
    Harness h;
    // The height is needed to turn the script's top-left pixels into input pixels: y 20 becomes
    // 720 - 20 = 700.
    Screen::state().width = 1280;
    Screen::state().height = 720;
    InputScriptPlayer player(h.engine(), parsed("2 tap 100 20\n"));
    h.step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, Vector2(100, 700));  // input pixels have y up
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // The script holds no release; the player lifts the finger itself one frame after the tap.
    h.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputScript, NamedTapsAskTheLocatorAndStopTheRunWhenNothingIsThere) {
    Harness h;
    Screen::state().height = 720;
    std::vector<std::string> asked;
    // Records each name it is asked for, so the test can also tell that the lookups came in script
    // order and once each.
    auto locator = [&](const std::string& name) -> std::optional<Vector2> {
        asked.push_back(name);
        if (name == "Play Button") return Vector2(640, 400);
        return std::nullopt;
    };
    // The name is the whole rest of the line, spaces included.
    InputScriptPlayer player(h.engine(), parsed("2 tap Play Button\n4 tap Gone\n6 key Up down\n"), locator);
    EXPECT_EQ(h.engine().run(10), 2);  // stops in frame 4 with exit code 2
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_EQ(asked, (std::vector<std::string>{"Play Button", "Gone"}));
    EXPECT_EQ(player.error(), "input script line 2: no active UI element \"Gone\" to tap");
    EXPECT_FALSE(Input::getKey(KeyCode::UpArrow));  // nothing after the failed tap was played
}

TEST(InputScript, ARecordingReadsBackAsTheSameEvents) {
    const std::string path = (std::filesystem::temp_directory_path() / "cc-input-record-test.txt").string();
    {
        InputScriptRecorder rec(path);
        ASSERT_TRUE(rec.ok());
        rec.key(4, KeyCode::UpArrow, true);
        rec.key(4, KeyCode::Q, true);
        rec.key(9, KeyCode::UpArrow, false);
        rec.key(9, KeyCode::LeftShift, true);  // no script name: not written
        rec.tap(12, {123.25f, 456.5f});
        // A third of 0.1f has no short decimal form, so the file must carry enough digits for the
        // exact comparison at the end.
        rec.tilt(13, {0.1f / 3.0f, -0.7f, -1.0f});
    }
    std::string why;
    auto s = InputScript::load(path, why);
    std::filesystem::remove(path);
    ASSERT_TRUE(s) << why;
    // Six calls were made, but the LeftShift one leaves no event, so five remain.
    ASSERT_EQ(s->events.size(), 5u);
    EXPECT_EQ(s->events[0].key, KeyCode::UpArrow);
    EXPECT_TRUE(s->events[0].down);
    EXPECT_EQ(s->events[1].key, KeyCode::Q);
    EXPECT_EQ(s->events[2].frame, 9);
    EXPECT_FALSE(s->events[2].down);
    EXPECT_EQ(s->events[3].kind, InputScriptEvent::Kind::TapAt);
    EXPECT_EQ(s->events[3].point, Vector2(123.25f, 456.5f));
    // Exactly the float the session had, so a replay steers as the session did.
    EXPECT_EQ(s->events[4].tilt.x, 0.1f / 3.0f);
}

TEST(InputScript, MissingAndOversizedFilesAreRefused) {
    std::string why;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", why));
    EXPECT_NE(why.find("cannot read /nonexistent/script.txt"), std::string::npos);
    const std::string path = (std::filesystem::temp_directory_path() / "cc-input-huge-test.txt").string();
    {
        // The stream is closed at the end of the block, so the whole file is on hand when it is
        // loaded.
        std::ofstream out(path);
        const std::string comment(1 << 20, '#');
        // With a limit of n whole MiB, the <= writes n + 1 chunks of 1 MiB plus a line break each,
        // so the file passes the limit whatever its value.
        for (size_t i = 0; i <= InputScript::kMaxFileBytes >> 20; ++i) out << comment << '\n';
    }
    EXPECT_FALSE(InputScript::load(path, why));
    std::filesystem::remove(path);
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
}

TEST(InputScript, KeyNamesRoundTrip) {
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::Escape, KeyCode::Return, KeyCode::Space, KeyCode::A, KeyCode::Z,
                      KeyCode::Alpha7, KeyCode::F11})
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    // A letter is found in lower case too, but a longer name must match in case: "up" is not "Up".
    EXPECT_EQ(keyFromName("q"), KeyCode::Q);
    EXPECT_EQ(keyFromName("up"), KeyCode::None);  // spelled as the window spells it
}

}  // namespace

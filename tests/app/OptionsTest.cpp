/*
 * Checks how a list of command-line arguments becomes either a filled set of options or an error
 * text, without starting the game. The tests hand the arguments straight to the parser and look at
 * the two halves of its result: the options, which are empty after a refusal, and the error, which
 * says why. Table-driven cases cover refusals and the language rules; the rest check derived
 * values, given values and defaults. The parses share no state here, so the order of the tests
 * does not matter.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using cc::app::parseOptions;

namespace {

// One refused command line; a row needs at least one argument because the failure message reads
// the first.
struct Rejected {
    std::vector<std::string> args;
    // A piece of the expected error, not the whole text, so the wording around it may change.
    const char* because;
};

// Covers missing values, malformed numbers, ranges out of order or outside levels 1 to 20, and
// options that need or exclude one another. For example, 5-21 is refused because its end lies past
// the last level, though its start is fine.
TEST(Options, RejectsWhatCannotRunWithAReason) {
    const Rejected cases[] = {
        {{"--frames"}, "frames"},
        {{"--frames", "-3"}, "frames"},
        {{"--frames", "12x"}, "frames"},
        {{"--seed", "abc"}, "seed"},
        {{"--scene", ""}, "scene"},
        {{"--server"}, "server"},
        {{"--levels", "1-3"}, "--autopilot"},
        {{"--autopilot", "--levels", "3-1"}, "levels"},
        {{"--autopilot", "--levels", "0-2"}, "levels"},
        {{"--autopilot", "--levels", "5-21"}, "levels"},
        {{"--autopilot", "--levels", "1-"}, "levels"},
        {{"--offline", "--server", "http://localhost:1"}, "exclude"},
        {{"--fly"}, "unknown option --fly"},
        {{"--input"}, "--input needs a script file"},
        {{"--device", "toaster"}, "unknown --device preset \"toaster\" (one of desktop, phone"},
        {{"--record", "/tmp/r.txt", "--headless"}, "records a window"},
        {{"--input", "/tmp/s.txt", "--record", "/tmp/s.txt"}, "overwrite"},
        {{"--edition", "deluxe"}, "edition"},
        {{"--edition"}, "edition"},
        {{"--birth-year", "96"}, "birth-year"},
        {{"--birth-year", "19x6"}, "birth-year"},
        {{"--frame-time", "0"}, "frame-time"},
        {{"--frame-time", "fast"}, "frame-time"},
        {{"--language"}, "--language needs a language name"},
        {{"--language", "Klingon"}, "unknown --language \"Klingon\" (one of Afrikaans, Arabic"},
        {{"--locale"}, "--locale needs a three-letter"},
        {{"--locale", "hi"}, "--locale needs a three-letter"},
        {{"--locale", "h1n"}, "--locale needs a three-letter"},
    };
    for (const Rejected& c : cases) {
        // Both checks are non-fatal, so one wrong row does not hide the results of the rows after
        // it.
        auto r = parseOptions(c.args);
        EXPECT_FALSE(r.options) << c.args.front();
        EXPECT_NE(r.error.find(c.because), std::string::npos) << r.error;
    }
}

TEST(Options, LevelRangeStartsAtItsFirstLevelUnlessASceneIsGiven) {
    auto r = parseOptions({"--autopilot", "--levels", "1-3", "--headless"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->firstLevel, 1);
    EXPECT_EQ(r.options->lastLevel, 3);
    EXPECT_EQ(r.options->scene, "3");  // level N is build index N + 2

    // A single number is a range of one level: 7 gives first and last 7, and scene 7 + 2 = 9.
    r = parseOptions({"--autopilot", "--levels", "7"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->firstLevel, 7);
    EXPECT_EQ(r.options->lastLevel, 7);
    EXPECT_EQ(r.options->scene, "9");

    // The range alone would give scene "4"; the given name wins and stays text rather than
    // becoming an index.
    r = parseOptions({"--autopilot", "--scene", "Level2", "--levels", "2-4"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->scene, "Level2");
}

TEST(Options, StartUpOptionsReachEveryEditionABirthYearAndASlowDevice) {
    auto r = parseOptions({"--edition", "agecheck", "--birth-year", "1996", "--frame-time", "0.055"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->edition, "agecheck");
    EXPECT_EQ(r.options->birthYear, 1996);
    // Holds only if the value is kept in double precision; 0.055 rounded through a float would
    // fail.
    EXPECT_DOUBLE_EQ(r.options->frameTime, 0.055);
    for (const char* e : {"normal", "premium", "family", "child", "underground"}) {
        r = parseOptions({"--edition", e});
        ASSERT_TRUE(r.options) << e << ": " << r.error;
        EXPECT_EQ(r.options->edition, e);
    }
    r = parseOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->edition, "normal");
    EXPECT_EQ(r.options->birthYear, 0) << "no decision unless one is given";
}

// Names match whatever their case and are stored in one spelling, without the hyphen; locales are
// stored in lower case. An explicit locale beats the language's own in either order, so hin stays
// with Japanese. "Unknown" is an accepted language that brings no locale.
TEST(Options, LanguageAndLocaleSetTheDeviceAndALanguageBringsItsLocale) {
    struct Case {
        std::vector<std::string> args;
        // Empty here or in the locale means the command line set nothing.
        const char* language;
        const char* locale;
    } cases[] = {
        {{}, "", ""},  // the device preset's
        {{"--language", "german"}, "German", "deu"},
        {{"--language", "Serbo-Croatian"}, "SerboCroatian", "hbs"},
        {{"--locale", "HIN"}, "", "hin"},
        {{"--language", "English", "--locale", "hin"}, "English", "hin"},
        {{"--locale", "hin", "--language", "Japanese"}, "Japanese", "hin"},
        {{"--language", "Unknown"}, "Unknown", ""},
    };
    for (const Case& c : cases) {
        auto r = parseOptions(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->language, c.language) << testing::PrintToString(c.args);
        EXPECT_EQ(r.options->locale, c.locale) << testing::PrintToString(c.args);
    }
}

TEST(Options, DefaultsAndValues) {
    auto r = parseOptions({"--headless", "--frames", "30", "--seed", "9", "--device", "phone", "--data-dir", "/tmp/x",
                           "--server", "https://localhost:8443", "--ca-file", "/tmp/ca.pem", "--input", "/tmp/in.txt",
                           "--trace-car", "--dump-ui"});
    ASSERT_TRUE(r.options) << r.error;
    // Refers into r, so it must not be used for these values once r is assigned again below.
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.device, "phone");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.server, "https://localhost:8443");
    EXPECT_EQ(o.caFile, "/tmp/ca.pem");
    EXPECT_EQ(o.inputScript, "/tmp/in.txt");
    EXPECT_TRUE(o.traceCar);
    EXPECT_TRUE(o.dumpUi);

    r = parseOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    // Negative counts are refused on the command line, so -1 can only mean that no frame count was
    // given.
    EXPECT_EQ(r.options->frames, -1);
    EXPECT_FALSE(r.options->dataDir.empty());  // the XDG data folder
}

}  // namespace

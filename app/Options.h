#pragma once
// Command-line options of the coconut-cup executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cc::app {

struct Options {
    bool headless = false;
    int64_t frames = -1;  // -1: until the game quits (headless: a 600-frame demo)
    std::string scene;    // name or build index; empty: the first scene
    std::string dataDir;
    std::string device = "desktop";
    uint64_t seed = 1;
    bool dumpPrefs = false;
    bool autopilot = false;
    int firstLevel = 0, lastLevel = 0;  // --levels A-B: the bot plays levels A to B in a row
    bool devRun = false;
    bool offline = false;
    std::string server;
    std::string caFile;  // extra trusted certificate authority for --server
    std::string screenshot;
    std::string inputScript;  // --input FILE: scripted input by frame
    std::string recordFile;   // --record FILE: the window's input in the same format
    bool traceCar = false;    // a telemetry line about the player's car per simulated second
    bool dumpUi = false;      // the active UI elements at the end of the run
    bool frameLog = false;    // a line per presented frame: when, which scene, black or drawn
    std::string edition = "normal";  // normal, premium, family, child, underground, agecheck
    int birthYear = 0;               // the year picked at the age gate; 0: none given
    std::string language;  // --language: the device's system language; empty: the preset's
    std::string locale;    // --locale: its three-letter locale code; empty: the language's, else the preset's
    double frameTime = 0;            // seconds a headless frame lasts; 0: the engine's default
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();
// The app's data directory when none is given: $XDG_DATA_HOME/coconut-cup or
// ~/.local/share/coconut-cup.
std::string defaultDataDir();

}  // namespace cc::app

/*
 * Turns the command line into one Options value, or into an error message that main prints with
 * the usage text. parseOptions walks the arguments once, hands values to the small parsers above
 * it, and stops at the first one it cannot accept. Checks between options and defaults that depend
 * on other options wait until the walk is over, so the order of arguments does not affect them.
 * Device supplies the preset and language names, and defaultDataDir reads the environment when no
 * directory is given.
 */
#include "app/Options.h"

#include "platform/engine/Device.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace cc::app {

namespace {
// Accepts a string only if the whole of it is one number that fits T. The type of `out` sets the
// rules: for the unsigned seed "-1" fails, while for the signed frame count it parses and the
// caller has to reject it.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    // from_chars stops at the first character it cannot use and still reports success, so "12x"
    // yields 12 with p at the 'x'. Comparing p with the end is what refuses it. Empty text and
    // overflow come back through ec.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// "A-B" or "A" with 1 <= A <= B <= 20.
bool parseLevelRange(const std::string& s, int& first, int& last) {
    // "3-5" splits into "3" and "5"; a plain "4" has no dash, so b copies a and the range is 4 to
    // 4. "-3" and "3-" leave one half empty, which parseNumber refuses.
    const size_t dash = s.find('-');
    const std::string a = s.substr(0, dash), b = dash == std::string::npos ? a : s.substr(dash + 1);
    if (!parseNumber(a, first) || !parseNumber(b, last)) return false;
    return first >= 1 && first <= last && last <= 20;
}
// Matches the exact lower-case spelling. The same names are written out in the --edition error and
// in usage(), so a new edition has to be added in all three places.
bool knownEdition(const std::string& e) {
    for (const char* name : {"normal", "premium", "family", "child", "underground", "agecheck"})
        if (e == name) return true;
    return false;
}
// Three letters, as a locale's language code is written ("hin", "deu"); kept in lower case.
bool parseLocale(std::string& s) {
    if (s.size() != 3) return false;
    for (char& c : s) {
        // The cast matters because isalpha and tolower are undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return true;
}
bool parseSeconds(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod also stops early without complaint, so "0.5s" is caught by comparing end with the end
    // of the string. Empty text needs its own test, because there end already equals that
    // position.
    return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

std::string usage() {
    // Adjacent literals join into a single string. Nothing ties it to parseOptions, so an option
    // added there needs its line here by hand.
    return "usage: coconut-cup [options]\n"
           "  --headless            run without a window (also used when no display can be opened)\n"
           "  --frames N            stop after N frames\n"
           "  --scene NAME|INDEX    start in this scene\n"
           "  --autopilot           a bot plays the race\n"
           "  --levels A-B          with --autopilot: play race levels A to B in a row (starts at level A)\n"
           "  --dev-run             development run: levels chain without ads\n"
           "  --data-dir DIR        where preferences and cached pictures live\n"
           "  --device PRESET       desktop, phone, phone-mid, phone-low, phone-portrait or tablet\n"
           "  --edition NAME        normal, premium, family, child, underground or agecheck\n"
           "  --birth-year Y        the birth year a player picks at the age gate (stored as after a consent)\n"
           "  --language NAME       the device's system language (English, German, Japanese, Hebrew, Thai, ...)\n"
           "  --locale ISO3         the device locale's three-letter language code (hin shows Hindi on any device)\n"
           "  --frame-time S        every frame takes S seconds of the game clock, as on a slow device\n"
           "  --seed N              seed of the game's random stream\n"
           "  --server URL          use this maker server instead of the embedded one\n"
           "  --ca-file FILE        also trust this CA certificate (for a --server with its own certificate)\n"
           "  --offline             use no server at all\n"
           "  --screenshot FILE     write a PNG of the last frame (after --frames N, default 120; needs a window)\n"
           "  --dump-prefs          print every stored key with its type and value, then exit\n"
           "  --input FILE          play scripted input: <frame> key <name> down|up, <frame> tap <x> <y>,\n"
           "                        <frame> tap <object name>, <frame> axis <name> <value>, <frame> tilt <x> <y> <z>\n"
           "  --record FILE         write the window's input in the --input format (replays give the same run)\n"
           "  --trace-car           print 'car t= speed= slip= up= grounded=' once per simulated second\n"
           "  --dump-ui             at the end, print 'ui <name> <x> <y> <w> <h>' per active UI element and\n"
           "                        'ui-problem <what>' for each element off the screen, cut text, under\n"
           "                        the banner, or overlap\n"
           "  --frame-log           (window only) print 'frame <n> clock_us=<steady clock> cpu_us=<main thread>\n"
           "                        scene=<index> black=<0|1|?>' per presented frame, after 'frame-log main clock_us=<t>'\n"
           "  --help                this text\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    Options o;
    // Takes the next argument as the option's value and moves i onto it, so the loop's ++i then
    // steps past it. At the end of the list it returns false and leaves `out` alone.
    auto need = [&](size_t& i, const std::string& name, std::string& out) -> bool {
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        (void)name;
        return true;
    };
    // A repeated option overwrites the earlier one: "--seed 1 --seed 2" runs with 2. --help only
    // sets a flag, so a bad argument after it is still an error.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--dev-run") o.devRun = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--dump-prefs") o.dumpPrefs = true;
        else if (a == "--trace-car") o.traceCar = true;
        else if (a == "--dump-ui") o.dumpUi = true;
        else if (a == "--frame-log") o.frameLog = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            // The order of the tests matters: v is filled first, then o.frames, then its sign is
            // judged. Negative counts are refused because -1 stands for "not given"; 0 is
            // accepted.
            if (!need(i, a, v) || !parseNumber(v, o.frames) || o.frames < 0)
                return {std::nullopt, "--frames needs a whole number of frames"};
        } else if (a == "--seed") {
            if (!need(i, a, v) || !parseNumber(v, o.seed)) return {std::nullopt, "--seed needs a whole number"};
        } else if (a == "--scene") {
            // An empty value is refused here, and for the other text options tested this way,
            // because an empty field later means the option was not given.
            if (!need(i, a, o.scene) || o.scene.empty()) return {std::nullopt, "--scene needs a scene name or index"};
        } else if (a == "--data-dir") {
            if (!need(i, a, o.dataDir) || o.dataDir.empty()) return {std::nullopt, "--data-dir needs a directory"};
        } else if (a == "--device") {
            if (!need(i, a, o.device)) return {std::nullopt, "--device needs a preset name"};
            if (!Device::preset(o.device)) {
                std::string names;
                for (const std::string& n : Device::presetNames()) names += (names.empty() ? "" : ", ") + n;
                return {std::nullopt, "unknown --device preset \"" + o.device + "\" (one of " + names + ")"};
            }
        } else if (a == "--server") {
            if (!need(i, a, o.server) || o.server.empty()) return {std::nullopt, "--server needs a URL"};
        } else if (a == "--levels") {
            if (!need(i, a, v) || !parseLevelRange(v, o.firstLevel, o.lastLevel))
                return {std::nullopt, "--levels needs a range of race levels such as 1-3 (levels 1 to 20)"};
        } else if (a == "--edition") {
            if (!need(i, a, o.edition) || !knownEdition(o.edition))
                return {std::nullopt, "--edition needs one of normal, premium, family, child, underground, agecheck"};
        } else if (a == "--birth-year") {
            if (!need(i, a, v) || !parseNumber(v, o.birthYear) || o.birthYear < 1900 || o.birthYear > 2100)
                return {std::nullopt, "--birth-year needs a year such as 1996"};
        } else if (a == "--language") {
            if (!need(i, a, v)) return {std::nullopt, "--language needs a language name such as German"};
            // The field holds what Device returns for the name, not the typed text, so the error
            // below quotes v.
            o.language = Device::languageNamed(v);
            if (o.language.empty()) {
                std::string names;
                for (const std::string& n : Device::languageNames()) names += (names.empty() ? "" : ", ") + n;
                return {std::nullopt, "unknown --language \"" + v + "\" (one of " + names + ")"};
            }
        } else if (a == "--locale") {
            if (!need(i, a, o.locale) || !parseLocale(o.locale))
                return {std::nullopt, "--locale needs a three-letter language code such as hin"};
        } else if (a == "--frame-time") {
            if (!need(i, a, v) || !parseSeconds(v, o.frameTime) || o.frameTime <= 0 || o.frameTime > 1)
                return {std::nullopt, "--frame-time needs seconds between 0 and 1, such as 0.055"};
        } else if (a == "--ca-file") {
            if (!need(i, a, o.caFile) || o.caFile.empty()) return {std::nullopt, "--ca-file needs a file name"};
        } else if (a == "--input") {
            if (!need(i, a, o.inputScript) || o.inputScript.empty()) return {std::nullopt, "--input needs a script file"};
        } else if (a == "--record") {
            if (!need(i, a, o.recordFile) || o.recordFile.empty()) return {std::nullopt, "--record needs a file name"};
        } else if (a == "--screenshot") {
            if (!need(i, a, o.screenshot) || o.screenshot.empty()) return {std::nullopt, "--screenshot needs a file name"};
        } else {
            return {std::nullopt, "unknown option " + a};
        }
    }
    // parseLevelRange accepts nothing below 1, so a first level above 0 shows that --levels was
    // given.
    if (o.firstLevel > 0) {
        if (!o.autopilot) return {std::nullopt, "--levels needs --autopilot"};
        // An explicit --scene wins. Otherwise "--levels 3-5" stores scene "5", which main reads as
        // a build index.
        if (o.scene.empty()) o.scene = std::to_string(o.firstLevel + 2);  // level N is scene N + 2
    }
    if (!o.recordFile.empty() && o.headless) return {std::nullopt, "--record records a window; it cannot go with --headless"};
    // The test for an empty recordFile comes first because two options left out are equal as well,
    // and every plain run would be refused.
    if (!o.recordFile.empty() && o.recordFile == o.inputScript)
        return {std::nullopt, "--record would overwrite the --input script it plays"};
    if (o.offline && !o.server.empty()) return {std::nullopt, "--offline and --server exclude each other"};
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    // A device set to a language reports that language's locale unless told otherwise.
    if (o.locale.empty() && !o.language.empty()) o.locale = Device::localeOfLanguage(o.language);
    return {o, ""};
}

// Only builds the path; it does not create the folder. With neither variable usable it falls back
// to the system's temporary directory.
std::string defaultDataDir() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "coconut-cup", which depends on the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "coconut-cup").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "coconut-cup").string();
    return (fs::temp_directory_path() / "coconut-cup").string();
}

}  // namespace cc::app

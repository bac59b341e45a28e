/*
 * Turns the text of a level layout into a LevelLayout and refuses bad input with a message that
 * names the file and, where there is one, the line. loadLevelLayout reads the file and passes its
 * text to parseLevelLayout, which splits each line into words and lets a Reader take them in
 * order. Each statement either sets a value or adds to a list. What must be present is checked
 * only after the last line, so statements may come in any order, though the order within a list is
 * kept.
 */
#include "content/LevelLayout.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace cc::content {

namespace {

// Never returns, so the code after a failed check can rely on the value being good.
[[noreturn]] void fail(const std::string& file, int line, const std::string& why) {
    throw std::runtime_error(file + ": line " + std::to_string(line) + ": " + why);
}

// Takes the words of one statement from left to right. words[0] is the keyword, so reading starts
// at 1, and the error texts need that word to exist: a Reader is used only on a line with at least
// one word.
struct Reader {
    const std::string& file;
    int line;
    std::vector<std::string> words;
    size_t next = 1;

    float number(const char* what) {
        if (next >= words.size()) fail(file, line, std::string("'") + words[0] + "' needs " + what);
        const std::string& w = words[next++];
        char* end = nullptr;
        float v = std::strtof(w.c_str(), &end);
        // The whole word must be a number. "abc" fails because nothing was read, "12m" because of
        // the leftover "m", and "nan" or the overflowing "1e99" because the result is not finite.
        if (end == w.c_str() || *end != '\0' || !std::isfinite(v))
            fail(file, line, std::string("'") + w + "' is not a number (" + what + ")");
        return v;
    }
    // The fallback stands in only for a missing word. A word that is present but malformed still
    // fails.
    float optional(float fallback) {
        if (next >= words.size()) return fallback;
        return number("a number");
    }
    std::string word(const char* what) {
        if (next >= words.size()) fail(file, line, std::string("'") + words[0] + "' needs " + what);
        return words[next++];
    }
    // Catches surplus words: "crate 3 4 5" fails on the '5', where ignoring it could hide a typing
    // error.
    void done() {
        if (next < words.size()) fail(file, line, "unexpected '" + words[next] + "' after '" + words[0] + "'");
    }
    // Reads x, then z. Height is left at 0, and callers that allow one read it afterwards as a
    // further word.
    LayoutPlace place(bool heading) {
        LayoutPlace p;
        p.x = number("x");
        p.z = number("z");
        if (heading) p.heading = number("a heading");
        return p;
    }
};

// The parser accepts just the kinds in this table. A new kind needs an entry here as well as a
// case in hazardKindName.
constexpr HazardKind kHazardKinds[] = {HazardKind::Mine, HazardKind::Totem, HazardKind::Box, HazardKind::Wreck,
                                       HazardKind::Breakable};

}  // namespace

const char* hazardKindName(HazardKind kind) {
    switch (kind) {
        case HazardKind::Mine: return "mine";
        case HazardKind::Totem: return "totem";
        case HazardKind::Box: return "box";
        case HazardKind::Wreck: return "wreck";
        case HazardKind::Breakable: return "breakable";
    }
    return "?";
}

// Adds up the straight distances between neighbouring points on the ground plane, without height.
// The modulo joins the last point to the first: (0,0), (30,0), (30,40) gives 30 + 40 + 50 = 120.
// An empty track gives 0.
float LevelLayout::lapLength() const {
    float total = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        const LayoutPlace& a = track[i];
        const LayoutPlace& b = track[(i + 1) % track.size()];
        total += std::hypot(b.x - a.x, b.z - a.z);
    }
    return total;
}

// A repeated single-value statement overwrites the earlier one, so "clock 60" followed by "clock
// 45" leaves 45, while points, coins and the like add up. Without levels, theme or island the
// struct's defaults stay in force.
LevelLayout parseLevelLayout(const std::string& text, const std::string& file) {
    LevelLayout out;
    out.file = file;
    std::map<std::string, bool> seen;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in a message matches the one in a
        // text editor.
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Reader r{file, lineNo, {}};
        // Extraction splits on any whitespace, including the carriage return that a binary read
        // leaves at the end of Windows lines.
        for (std::string w; words >> w;) r.words.push_back(w);
        if (r.words.empty()) continue;
        const std::string& key = r.words[0];
        seen[key] = true;
        if (key == "level") {
            float v = r.number("a level number");
            // The comparison with floor rejects fractions: 2.5 differs from its floor of 2.
            if (v < 1 || v > 99 || v != std::floor(v)) fail(file, lineNo, "level must be a whole number 1..99");
            out.level = static_cast<int>(v);
        } else if (key == "clock") {
            out.clock = r.number("seconds");
            if (out.clock <= 0) fail(file, lineNo, "clock must be above 0");
        } else if (key == "countdown") {
            out.countdown = r.number("seconds");
            if (out.countdown < 5) fail(file, lineNo, "countdown must be at least 5 seconds");
        } else if (key == "modewait") {
            out.modewait = r.number("seconds");
            if (out.modewait < 0) fail(file, lineNo, "modewait must not be negative");
        } else if (key == "levels") {
            float v = r.number("a level count");
            if (v < 1 || v != std::floor(v)) fail(file, lineNo, "levels must be a whole number above 0");
            out.levels = static_cast<int>(v);
        } else if (key == "theme") {
            std::string t = r.word("snow or normal");
            if (t != "snow" && t != "normal") fail(file, lineNo, "theme must be 'snow' or 'normal'");
            out.snow = t == "snow";
        } else if (key == "island") {
            out.islandRx = r.number("a half width");
            out.islandRz = r.number("a half depth");
            if (out.islandRx <= 0 || out.islandRz <= 0) fail(file, lineNo, "island sizes must be above 0");
        } else if (key == "spawn") {
            out.spawn = r.place(true);
        } else if (key == "track") {
            out.trackWidth = r.number("a width");
            if (out.trackWidth <= 0) fail(file, lineNo, "track width must be above 0");
        } else if (key == "point") {
            LayoutPlace p = r.place(false);
            p.y = r.optional(0);
            out.track.push_back(p);
        } else if (key == "ramp" || key == "kicker") {
            LayoutRamp ramp;
            ramp.kicker = key == "kicker";
            ramp.at = r.place(true);
            ramp.length = r.number("a length");
            ramp.height = r.number("a height");
            if (ramp.length <= 0 || ramp.height <= 0) fail(file, lineNo, "ramp length and height must be above 0");
            out.ramps.push_back(ramp);
        } else if (key == "piece") {
            LayoutPiece piece;
            piece.kind = r.word("spin or catapult");
            if (piece.kind != "spin" && piece.kind != "catapult")
                fail(file, lineNo, "piece must be 'spin' or 'catapult', not '" + piece.kind + "'");
            piece.at = r.place(true);
            out.pieces.push_back(piece);
        } else if (key == "pillar") {
            LayoutPillar p;
            p.at = r.place(false);
            p.height = r.number("a height");
            out.pillars.push_back(p);
        } else if (key == "crate") {
            out.crates.push_back(r.place(false));
        } else if (key == "palm") {
            out.palms.push_back(r.place(false));
        } else if (key == "coin") {
            LayoutPlace p = r.place(false);
            p.y = r.optional(0);
            out.coins.push_back(p);
        } else if (key == "checkpoint") {
            out.checkpoints.push_back(r.place(true));
        } else if (key == "hazard") {
            const std::string kind = r.word("a kind");
            LayoutHazard hazard;
            bool known = false;
            for (HazardKind k : kHazardKinds)
                if (kind == hazardKindName(k)) hazard.kind = k, known = true;
            if (!known)
                fail(file, lineNo, "hazard must be 'mine', 'totem', 'box', 'wreck' or 'breakable', not '" + kind + "'");
            hazard.at = r.place(false);
            // Read apart from place() because a hazard may leave its heading out, whereas
            // place(true) demands one.
            hazard.at.heading = r.optional(0);
            out.hazards.push_back(hazard);
        } else if (key == "trackend") {
            out.trackEnd = r.place(true);
        } else {
            fail(file, lineNo, "unknown statement '" + key + "'");
        }
        // One check after the whole chain covers every statement, so a new branch only has to read
        // its own words.
        r.done();
    }
    // Several of these fields have defaults that would hide an omission, so the keyword itself
    // must have been seen. "track" gives only the width; the points are counted separately below.
    for (const char* required : {"level", "clock", "countdown", "modewait", "spawn", "track", "trackend"})
        if (!seen.count(required)) throw std::runtime_error(file + ": missing '" + required + "'");
    if (out.track.size() < 3) throw std::runtime_error(file + ": missing track points (at least 3 'point' lines)");
    if (out.checkpoints.empty()) throw std::runtime_error(file + ": missing 'checkpoint'");
    if (out.coins.empty()) throw std::runtime_error(file + ": missing 'coin'");
    return out;
}

// Passes the path on as the file name, so parse errors name the file. An empty file opens without
// trouble and then fails in the parser as missing 'level'.
LevelLayout loadLevelLayout(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path + ": cannot read the level layout");
    std::ostringstream text;
    text << f.rdbuf();
    return parseLevelLayout(text.str(), path);
}

// The environment variable wins over the build setting, and an empty one counts as not set. The
// last resort is the levels folder beside this source file, which works only where the source tree
// is present.
std::string levelLayoutDir() {
    if (const char* dir = std::getenv("CC_LEVEL_DIR"); dir && *dir) return dir;
#ifdef CC_LEVEL_DIR
    return CC_LEVEL_DIR;
#else
    return (std::filesystem::path(__FILE__).parent_path() / "levels").string();
#endif
}

// Pads the number to two digits: 7 gives "level07.txt" and 12 gives "level12.txt". Whether the
// file exists shows only when it is loaded.
std::string levelLayoutPath(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return (std::filesystem::path(levelLayoutDir()) / name).string();
}

}  // namespace cc::content

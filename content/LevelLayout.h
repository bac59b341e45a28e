#pragma once
// The layout of one race level, read from a small text file (content/levels/levelNN.txt).
//
// One statement a line, '#' starts a comment, numbers are metres and degrees on the island's
// ground plane (x east, z north):
//   level N                       level number (1..20)
//   clock S                       race clock in seconds from level 4 on (1-3 always run 30)
//   countdown S                   countdown length, at least 5
//   modewait S                    how long the stabilisation window waits for a choice
//   levels N                      number of levels of the game (last level: no unlock)
//   theme snow|normal             winter dressing (Snow and SnowMode)
//   island RX RZ                  half sizes of the oval island
//   spawn X Z HEADING             start point and heading of the car
//   track WIDTH                   road width
//   point X Z [Y]                 next corner of the closed track loop (at least 3)
//   ramp X Z HEADING LENGTH HEIGHT   a straight jump ramp (centre, driving heading)
//   kicker X Z HEADING LENGTH HEIGHT a stunt ramp that curls upwards (flips and big air)
//   piece spin|catapult X Z HEADING
//   pillar X Z HEIGHT
//   crate X Z
//   palm X Z
//   coin X Z [Y]
//   checkpoint X Z HEADING        in driving order
//   trackend X Z HEADING
//   hazard mine|totem|box|wreck|breakable X Z [HEADING]
// Required: level, clock, countdown, modewait, spawn, track, three points, a checkpoint,
// the track end and at least one coin.
#include <string>
#include <vector>

namespace cc::content {

struct LayoutPlace {
    float x = 0, z = 0, y = 0, heading = 0;
};

struct LayoutRamp {
    LayoutPlace at;
    float length = 8, height = 1.5f;
    bool kicker = false;  // curls up along a circle, ending at 2 atan(height / length)
    // Across the road: a jump ramp spans most of it, a kicker a lane beside the racing line.
    float width(float trackWidth) const { return trackWidth * (kicker ? 0.35f : 0.8f); }
};

struct LayoutPiece {
    std::string kind;  // "spin" or "catapult"
    LayoutPlace at;
};

// Something on the track that acts on the car or is broken by it.
enum class HazardKind { Mine, Totem, Box, Wreck, Breakable };

struct LayoutHazard {
    HazardKind kind = HazardKind::Mine;
    LayoutPlace at;
};

// The statement word of each kind ("mine", "totem", "box", "wreck", "breakable").
const char* hazardKindName(HazardKind kind);

struct LayoutPillar {
    LayoutPlace at;
    float height = 4;
};

struct LevelLayout {
    std::string file;
    int level = 0;
    float clock = 60, countdown = 5, modewait = 5;
    int levels = 20;
    bool snow = false;
    float islandRx = 120, islandRz = 90;
    LayoutPlace spawn;
    float trackWidth = 10;
    std::vector<LayoutPlace> track;
    std::vector<LayoutRamp> ramps;
    std::vector<LayoutPiece> pieces;
    std::vector<LayoutPillar> pillars;
    std::vector<LayoutPlace> crates, palms, coins, checkpoints;
    std::vector<LayoutHazard> hazards;
    LayoutPlace trackEnd;

    // Length of the closed track loop in metres.
    float lapLength() const;
};

// Parses layout text; throws std::runtime_error "<file>: line N: ..." or "<file>: missing ...".
LevelLayout parseLevelLayout(const std::string& text, const std::string& file);
// Reads and parses a file; a file that cannot be read throws the same way.
LevelLayout loadLevelLayout(const std::string& path);
// The folder of the shipped layouts (CC_LEVEL_DIR when set, else the source tree's).
std::string levelLayoutDir();
std::string levelLayoutPath(int level);

}  // namespace cc::content

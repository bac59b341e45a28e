#pragma once
// What the race levels, the level selection, the level builder and the autopilot must agree on:
// the build index and scene name of each race level and the preference keys of a player's
// progress. Stored keys are part of every existing save: never change their text.
#include <string>

namespace cc::game {

namespace racescene {
inline constexpr int kMainMenu = 1;
inline constexpr int kLevelCount = 20;
// Level N is build index N + 2 (level 1 is index 3).
constexpr int indexOfLevel(int level) { return level + 2; }
constexpr int levelOfIndex(int index) { return index - 2; }
inline constexpr int kFirstLevelIndex = indexOfLevel(1);
inline constexpr int kLastLevelIndex = indexOfLevel(kLevelCount);
constexpr bool isRaceLevel(int index) { return index >= kFirstLevelIndex && index <= kLastLevelIndex; }
// "Level1" .. "Level20".
inline std::string sceneName(int level) { return "Level" + std::to_string(level); }
}  // namespace racescene

namespace prefkey {
inline constexpr const char* kTotalCoins = "totalcoins";    // int: the coin bank
inline constexpr const char* kLoadedLevel = "loadedlevel";  // int: the level being played
inline constexpr const char* kStarsPrefix = "stars";        // + level number: text, best stars
// Text "1".."3": the best stars of a level.
inline std::string stars(const std::string& level) { return kStarsPrefix + level; }
inline std::string stars(int level) { return stars(std::to_string(level)); }
// Int 1 once the level is open; the key is the bare level number.
inline std::string unlocked(int level) { return std::to_string(level); }
// Int: the best points of a level.
inline std::string levelRecord(int level) { return "Level" + std::to_string(level) + "Record"; }
}  // namespace prefkey

}  // namespace cc::game

#pragma once
// Preference keys of the space-racer mode. They all begin with their own prefix, so the run's
// record, credits and store never meet the race's keys ("totalcoins", "loadedlevel", ...).
#include <string>
#include <string_view>

namespace cc::spaceracer {

inline constexpr std::string_view kRunKeyPrefix = "sr_";

// kRunKeyPrefix + name: the key a store item, the active skin or a run total is stored under.
inline std::string runKey(std::string_view name) { return std::string(kRunKeyPrefix).append(name); }

inline constexpr std::string_view kActiveSkinName = "ActiveSkin";
// Default names of the record distance and credit total (scene settings may choose others).
inline constexpr std::string_view kRecordDistanceName = "RecordDistance";
inline constexpr std::string_view kTotalCreditsName = "TotalCredits";

}  // namespace cc::spaceracer

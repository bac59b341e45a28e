#pragma once
// The stored moment from which the rating prompts may appear ("vmStartTime"): a decimal count
// of 100-nanosecond ticks since 1 January of the year 1, local time; "0" means at once. Both
// prompts share it, so the first to run decides when both may appear.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cc {

inline constexpr int64_t kTicksPerSecond = 10000000;
// Ticks from 1 January of the year 1 to 1 January 1970.
inline constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;

// The engine's wall clock as ticks, local time.
int64_t ratingTicksNow();
// A whole decimal number of ticks, nothing else around it; nullopt otherwise.
std::optional<int64_t> parseRatingTicks(std::string_view text);

// The stored start time. An empty value is set to now + `waitMinutes`; so is an unreadable one
// (logged), rather than failing the prompt for good.
int64_t ensureRatingStartTime(double waitMinutes);
// The stored start time, nullopt when empty or unreadable.
std::optional<int64_t> storedRatingStartTime();
// Stores now + `seconds`.
void pushRatingStartTime(double seconds);

}  // namespace cc

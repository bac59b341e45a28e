/*
 * Keeps one moment in the preferences as decimal text. Writing adds a delay to the current local
 * tick count and stores the sum; both reading functions go through the same strict parser, so
 * damaged text counts as no value at all.
 */
#include "framework/promo/RatingStartTime.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "framework/core/FrameworkNames.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace cc {

namespace {
const Logger kLog("Rating: ");

// Seconds the local time is ahead of UTC at that moment.
int64_t localOffsetSeconds(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    // timegm reads the local calendar fields as if they were UTC, so the difference is the offset,
    // daylight saving included: 7200 in a zone two hours ahead.
    return static_cast<int64_t>(timegm(&local)) - static_cast<int64_t>(at);
}
}  // namespace

int64_t ratingTicksNow() {
    const double wall = Time::wallClockSeconds();
    const auto whole = static_cast<std::time_t>(std::floor(wall));
    const double local = wall + static_cast<double>(localOffsetSeconds(whole));
    // The epoch constant is added as an integer because a double near 6.4e17 can only step by 128
    // ticks.
    return kTicksAtUnixEpoch + static_cast<int64_t>(std::llround(local * static_cast<double>(kTicksPerSecond)));
}

std::optional<int64_t> parseRatingTicks(std::string_view text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars accepts a minus sign and stops at the first foreign character, hence the tests of
    // v and p: "12 " and "-5" are both refused.
    if (text.empty() || ec != std::errc() || p != end || v < 0) return std::nullopt;
    return v;
}

std::optional<int64_t> storedRatingStartTime() { return parseRatingTicks(Prefs::getString(key::kRatingStartTime)); }

void pushRatingStartTime(double seconds) {
    const int64_t at = ratingTicksNow() + static_cast<int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
    Prefs::setString(key::kRatingStartTime, std::to_string(at));
}

int64_t ensureRatingStartTime(double waitMinutes) {
    const std::string stored = Prefs::getString(key::kRatingStartTime);
    if (std::optional<int64_t> t = parseRatingTicks(stored)) return *t;
    if (!stored.empty()) kLog.info("the stored start time \"" + stored.substr(0, 40) + "\" is unreadable; set again");
    pushRatingStartTime(waitMinutes * 60.0);
    // Reading back works because to_string writes exactly the form the parser accepts, provided
    // the sum is not negative.
    return *storedRatingStartTime();
}

}  // namespace cc

#pragma once
// The list behind the app spot and the shop spot: the maker's server answers the reload seconds
// and then entry names in order of priority; the first ten entries get weights ten down to one
// and a draw picks one slot of the weighted list at random. Entries are names the server gave:
// before one is used it must survive safeFileName unchanged (with its ".png"), so nothing a
// server says can name a file outside the cache folder; in a URL it is percent-encoded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/WWWForm.h"

namespace cc {

class Random;

namespace promo {

// Only the first ten entries of a list can be drawn; the weighted list never has more slots.
inline constexpr size_t kDrawableEntries = 10;
inline constexpr size_t kMaxWeightedSlots = 1000;
// A list number at or below this leaves the reload interval as it was.
inline constexpr int kMinReloadSeconds = 10;
inline constexpr const char* kPictureExtension = ".png";

// A parsed list answer: the reload seconds and the usable entries (at most kDrawableEntries).
struct SpotEntries {
    int number = 0;
    std::vector<std::string> entries;
    size_t refused = 0;  // entries dropped as unusable names
};
// nullopt for an empty answer. An unreadable leading number reads 0.
std::optional<SpotEntries> parseSpotEntries(std::string_view answer);
// Whether an entry can name a cached picture: not empty, and entry + ".png" is its own safe
// file name (no folders, no "..", no control characters, not too long).
bool usableEntry(const std::string& entry);

// Entry 0 ten times, entry 1 nine times, ... entry 9 once; later entries get no slot.
std::vector<std::string> weightedList(const std::vector<std::string>& entries);
// One slot of the weighted list (uniform), "" for an empty list.
std::string drawEntry(const std::vector<std::string>& weighted, Random& random);

std::string pictureName(const std::string& entry);  // entry + ".png"
// base + the entry percent-encoded as one path segment + ".png".
std::string pictureUrl(const std::string& base, const std::string& entry);
// A text as one URL path segment or query: every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string escapeUrlPart(std::string_view text);

// The form every spot request posts: the common query's fields, "spottype" = "p" for premium
// spots, then "pl" = "y". List requests add "version" = "2", redirects "redirect_id".
WWWForm spotForm(std::string_view appQuery, bool premiumSpot);
WWWForm listForm(std::string_view appQuery, bool premiumSpot);

}  // namespace promo
}  // namespace cc

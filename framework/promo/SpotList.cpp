/*
 * Turns a server's list answer into a short list of usable names, weights them for a random draw,
 * and builds the URLs and forms of the spot requests. Names are trimmed and checked once, while
 * the answer is parsed, and their order carries the priority through to the weights. Nothing here
 * keeps state between calls.
 */
#include "framework/promo/SpotList.h"

#include "framework/core/QueryForm.h"
#include "framework/core/SafeFileName.h"
#include "framework/core/ServerContract.h"
#include "platform/core/Random.h"

namespace cc::promo {

namespace {
std::string_view trimmed(std::string_view s) {
    const char* space = " \t\r\n";
    size_t a = s.find_first_not_of(space);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(space) - a + 1);
}
}  // namespace

bool usableEntry(const std::string& entry) {
    if (entry.empty()) return false;
    const std::string name = pictureName(entry);
    // The name is compared, not repaired: an entry that safeFileName would change is refused, so
    // the cache file and the server picture keep the same name.
    return safeFileName(name) == name;
}

std::optional<SpotEntries> parseSpotEntries(std::string_view answer) {
    std::optional<contract::SpotList> list = contract::parseSpotList(answer);
    if (!list) return std::nullopt;
    SpotEntries out;
    out.number = list->reloadSeconds;
    for (const std::string& raw : list->entries) {
        // A line break at the end of the answer belongs to no name.
        std::string entry(trimmed(raw));
        // Blank entries are skipped without counting as refused.
        if (entry.empty()) continue;
        if (!usableEntry(entry)) {
            ++out.refused;
            continue;
        }
        // Names past the tenth are dropped, but the loop runs on, so refused covers the whole
        // answer.
        if (out.entries.size() < kDrawableEntries) out.entries.push_back(std::move(entry));
    }
    return out;
}

std::vector<std::string> weightedList(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    // Entry i gets 10 - i slots. A full list has 10 + 9 + ... + 1 = 55, so the first entry is
    // drawn 10 times in 55; three entries give 27 slots.
    for (size_t i = 0; i < entries.size() && i < kDrawableEntries; ++i)
        for (size_t copy = 0; copy < kDrawableEntries - i && out.size() < kMaxWeightedSlots; ++copy)
            out.push_back(entries[i]);
    return out;
}

std::string drawEntry(const std::vector<std::string>& weighted, Random& random) {
    if (weighted.empty()) return {};
    // The bound passed is the size itself, so this relies on range leaving its upper bound out.
    return weighted[static_cast<size_t>(random.range(0, static_cast<int>(weighted.size())))];
}

std::string pictureName(const std::string& entry) { return entry + kPictureExtension; }

std::string escapeUrlPart(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The byte must be unsigned: a negative char would make the shift below index before the
    // table. The UTF-8 bytes of "ä" become "%C3%A4".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string pictureUrl(const std::string& base, const std::string& entry) {
    // Only the entry is encoded; the base is a finished URL whose slashes must stay.
    return base + escapeUrlPart(entry) + kPictureExtension;
}

WWWForm spotForm(std::string_view appQuery, bool premiumSpot) {
    WWWForm form = queryToForm(appQuery);
    if (premiumSpot) form.addField(contract::field::kSpotType, "p");
    form.addField(contract::field::kPl, "y");
    return form;
}

WWWForm listForm(std::string_view appQuery, bool premiumSpot) {
    WWWForm form = spotForm(appQuery, premiumSpot);
    form.addField(contract::field::kVersion, "2");
    return form;
}

}  // namespace cc::promo

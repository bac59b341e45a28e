/*
 * Parses the plain text answers of the servers into typed results. Most parsers cut the answer
 * with split, read fields by position and take numbers through parseWholeNumber, so a malformed
 * number becomes a default or leaves the field alone. Answers that cannot be used at all give
 * nullopt where the return type allows it.
 */
#include "framework/core/ServerContract.h"

#include <cctype>
#include <climits>

namespace cc::contract {

namespace {
// Empty pieces are kept, so positions stay meaningful, and there is always at least one piece,
// even for empty text. The separator must not be empty, or the loop would not advance. The pieces
// point into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    for (;;) {
        size_t at = text.find(sep, pos);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(pos));
            return out;
        }
        out.push_back(text.substr(pos, at - pos));
        pos = at + sep.size();
    }
}
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
std::string_view trim(std::string_view t) {
    while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    return t;
}
std::string lower(std::string_view t) {
    std::string out(t);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the searched text is
        // not replaced again.
        pos += to.size();
    }
    return text;
}

std::optional<int> parseWholeNumber(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping here keeps the sum from overflowing on long digit strings. One more than
        // INT_MAX is let through because it is the magnitude of INT_MIN; without a minus sign the
        // range check below rejects it.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<ImageAddress> parseImageAddress(std::string_view answer) {
    if (answer.find("http:/") == std::string_view::npos && answer.find("https:/") == std::string_view::npos)
        return std::nullopt;
    ImageAddress out;
    out.url = replaceAll(std::string(answer), "\n", "");
    size_t slash = out.url.rfind('/');
    // Everything after the last slash, including a query if there is one, and empty when the
    // address ends in a slash.
    out.fileName = slash == std::string::npos ? out.url : out.url.substr(slash + 1);
    return out;
}

namespace {
// Entries keep their position: a startup entry holding the marker sets the flag and leaves its
// slot as it was, without moving later ones up. Entries beyond the last slot are only counted, and
// the marker is not looked for there.
NetworkList fillSlots(std::string_view answer, bool startup) {
    NetworkList list;
    std::vector<std::string_view> entries = split(answer, ",");
    for (size_t j = 0; j < entries.size(); ++j) {
        if (j >= kAdOrderSlots) {
            ++list.droppedEntries;
            continue;
        }
        if (startup && entries[j].find(kDontGetPrioList) != std::string_view::npos) {
            list.dontGetPrioList = true;
            continue;
        }
        list.slots[j] = std::string(entries[j]);
    }
    return list;
}
}  // namespace

NetworkList parseNetworkList(std::string_view answer) {
    NetworkList list = fillSlots(answer, false);
    // The first slot may carry a wait time: "x:30" sets 30 seconds and the slot keeps its full
    // text. Zero, negative or unreadable numbers leave waitSeconds unchanged.
    std::vector<std::string_view> parts = split(list.slots[0], ":");
    if (parts.size() >= 2)
        if (std::optional<int> n = parseWholeNumber(parts[1]); n && *n > 0) list.waitSeconds = *n;
    return list;
}

NetworkList parseStartupNetworkList(std::string_view answer) { return fillSlots(answer, true); }

int parseWholeSeconds(std::string_view answer) { return parseWholeNumber(answer).value_or(0); }

InterstitialChoice parseInterstitialChoice(std::string_view answer) {
    // Servers that answer in Latin-1 send the sign as the single byte 0xA7.
    std::string_view sep = answer.find(kSectionSign) != std::string_view::npos ? std::string_view(kSectionSign)
                                                                                : std::string_view("\xA7");
    std::vector<std::string_view> f = split(answer, sep);
    InterstitialChoice c;
    // Fields 0, 2 and 4 are used and those between are ignored; a short answer leaves the missing
    // ones at their defaults.
    if (f.size() > 0) c.name = std::string(f[0]);
    if (f.size() > 2) c.portraitUrl = std::string(f[2]);
    if (f.size() > 4) c.landscapeUrl = std::string(f[4]);
    return c;
}

std::optional<SpotList> parseSpotList(std::string_view answer) {
    if (answer.empty()) return std::nullopt;
    std::vector<std::string_view> f = split(answer, ",");
    SpotList list;
    // The first field always exists after split. "x,a,b" gives 0 seconds and the entries a and b.
    list.reloadSeconds = parseWholeNumber(f[0]).value_or(0);
    for (size_t i = 1; i < f.size(); ++i) list.entries.emplace_back(f[i]);
    return list;
}

std::optional<std::string> parseLink(std::string_view answer, bool fixQuery) {
    std::string_view t = trim(answer);
    // Ten characters cover the longest prefix tested below. Only this copy is lowered, so the link
    // keeps its case.
    std::string head = lower(t.substr(0, 10));
    if (head.rfind("market://", 0) != 0 && head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0)
        return std::nullopt;
    for (char c : t)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    std::string link(t);
    // For example "a/?b=1" becomes "a?b=1".
    if (fixQuery) link = replaceAll(std::move(link), "/?", "?");
    return link;
}

}  // namespace cc::contract

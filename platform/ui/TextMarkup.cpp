/*
 * Separates rich text into the code points to show and a colour index for each. One pass over the
 * input either consumes a recognised tag, which may change a stack of open colours, or copies one
 * code point together with the colour on top of that stack. For example,
 * "<color=red>a<color=blue>b</color>c</color>" gives abc with indices 0, 1, 0.
 */
#include "platform/ui/TextMarkup.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cc::ui {

namespace {
// Only the text is lowered, and only its ASCII letters, so the word passed in must already be
// lower case.
bool startsWith(const std::vector<uint32_t>& cps, size_t at, std::string_view word) {
    if (at + word.size() > cps.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        uint32_t c = cps[at + k];
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != static_cast<unsigned char>(word[k])) return false;
    }
    return true;
}

std::optional<Color> parseColour(std::string v) {
    // Matching single or double quotes around the value are dropped; the length test keeps a lone
    // quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, Color> kNamed[] = {
        {"black", Color(0, 0, 0, 1)},      {"white", Color(1, 1, 1, 1)},        {"red", Color(1, 0, 0, 1)},
        {"green", Color(0, 0.5f, 0, 1)},   {"lime", Color(0, 1, 0, 1)},         {"blue", Color(0, 0, 1, 1)},
        {"yellow", Color(1, 1, 0, 1)},     {"orange", Color(1, 0.647f, 0, 1)},  {"cyan", Color(0, 1, 1, 1)},
        {"magenta", Color(1, 0, 1, 1)},    {"grey", Color(0.5f, 0.5f, 0.5f, 1)}, {"gray", Color(0.5f, 0.5f, 0.5f, 1)},
        {"brown", Color(0.647f, 0.165f, 0.165f, 1)}, {"purple", Color(0.5f, 0, 0.5f, 1)},
    };
    for (const auto& [name, c] : kNamed)
        if (v == name) return c;
    // The accepted lengths are a # with six or eight hex digits. With six, alpha keeps its preset
    // 1.
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position k, which skips the #. In #ff8000, k = 2 reads
    // "80", so green becomes 128 / 255, about 0.5.
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
        unsigned value = 0;
        for (size_t d = 1; d <= 2; ++d) {
            const char c = v[k + d];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        ch[k / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

}  // namespace

TextMarkup takeMarkup(const std::vector<uint32_t>& cps) {
    TextMarkup m;
    std::vector<int> open;  // colours in force, innermost last
    for (size_t i = 0; i < cps.size();) {
        if (cps[i] == '<') {
            // The scan gives up at another < or after 64 code points, so a stray < in ordinary
            // text neither swallows a later tag nor searches to the end.
            size_t end = i + 1;
            while (end < cps.size() && cps[end] != '>' && cps[end] != '<' && end - i < 64) ++end;
            if (end < cps.size() && cps[end] == '>') {
                bool known = true;
                if (startsWith(cps, i, "<color=")) {
                    std::string value;
                    // A non-ASCII character becomes ?, as plain narrowing could turn it into a
                    // valid letter or digit.
                    for (size_t k = i + 7; k < end; ++k) value += static_cast<char>(cps[k] < 0x80 ? cps[k] : '?');
                    if (const std::optional<Color> c = parseColour(value)) {
                        m.colours.push_back(*c);
                        // Indices are stacked rather than colours, so closing an inner tag brings
                        // back the outer one while the colour list only grows.
                        open.push_back(static_cast<int>(m.colours.size()) - 1);
                    } else {
                        known = false;
                    }
                } else if (startsWith(cps, i, "</color>") && end == i + 7) {
                    // A closing tag with nothing open is still removed from the text.
                    if (!open.empty()) open.pop_back();
                } else if (!((startsWith(cps, i, "<b>") || startsWith(cps, i, "<i>")) && end == i + 2) &&
                           !((startsWith(cps, i, "</b>") || startsWith(cps, i, "</i>")) && end == i + 3)) {
                    known = false;
                }
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // A rejected tag gives up only its < here, and the scan resumes at the next character.
        // Both vectors grow together, so an index into the shown text is valid in either.
        m.text.push_back(cps[i++]);
        m.colourOf.push_back(open.empty() ? -1 : open.back());
    }
    return m;
}


}  // namespace cc::ui

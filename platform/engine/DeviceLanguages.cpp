// The languages a device can report, with the three-letter locale code a device in each one
// gives (ISO 639-2, terminology form, as the platform's locale reports it).
#include "platform/engine/Device.h"

#include <cctype>

namespace cc {

namespace {
struct Language {
    const char* name;
    const char* iso3;
};
// The order here is the order languageNames() reports. Codes may repeat, as the three Chinese
// entries share "zho", so a code does not lead back to a single name. "Unknown" is a listed name
// with an empty code.
constexpr Language kLanguages[] = {
    {"Afrikaans", "afr"},  {"Arabic", "ara"},     {"Basque", "eus"},     {"Belarusian", "bel"},
    {"Bulgarian", "bul"},  {"Catalan", "cat"},    {"Chinese", "zho"},    {"ChineseSimplified", "zho"},
    {"ChineseTraditional", "zho"}, {"Czech", "ces"}, {"Danish", "dan"},  {"Dutch", "nld"},
    {"English", "eng"},    {"Estonian", "est"},   {"Faroese", "fao"},    {"Finnish", "fin"},
    {"French", "fra"},     {"German", "deu"},     {"Greek", "ell"},      {"Hebrew", "heb"},
    {"Hindi", "hin"},      {"Hungarian", "hun"},  {"Icelandic", "isl"},  {"Indonesian", "ind"},
    {"Italian", "ita"},    {"Japanese", "jpn"},   {"Korean", "kor"},     {"Latvian", "lav"},
    {"Lithuanian", "lit"}, {"Norwegian", "nor"},  {"Polish", "pol"},     {"Portuguese", "por"},
    {"Romanian", "ron"},   {"Russian", "rus"},    {"SerboCroatian", "hbs"}, {"Slovak", "slk"},
    {"Slovenian", "slv"},  {"Spanish", "spa"},    {"Swedish", "swe"},    {"Thai", "tha"},
    {"Turkish", "tur"},    {"Ukrainian", "ukr"},  {"Vietnamese", "vie"}, {"Unknown", ""},
};

// Lower case without spaces and hyphens, so "Serbo-Croatian" and "serbocroatian" meet.
std::string folded(const std::string& s) {
    std::string out;
    // Read as unsigned char because std::tolower is undefined for negative values, which bytes of
    // non-ASCII text can be where char is signed.
    for (unsigned char c : s)
        if (c != ' ' && c != '-') out += static_cast<char>(std::tolower(c));
    return out;
}
}  // namespace

const std::vector<std::string>& Device::languageNames() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Language& l : kLanguages) out.emplace_back(l.name);
        return out;
    }();
    return names;
}

std::string Device::languageNamed(const std::string& name) {
    const std::string key = folded(name);
    for (const Language& l : kLanguages)
        if (folded(l.name) == key) return l.name;
    return {};
}

std::string Device::localeOfLanguage(const std::string& language) {
    for (const Language& l : kLanguages)
        if (language == l.name) return l.iso3;
    return {};
}

}  // namespace cc

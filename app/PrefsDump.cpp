/*
 * Opens the preference store of a data directory and writes its entries as tab-separated text,
 * with notes about the store's state going to a separate stream. Keys and string values pass
 * through escaped(), so tabs and line breaks inside them cannot split a line.
 */
#include "app/PrefsDump.h"

#include <sstream>

#include "platform/engine/Prefs.h"

namespace cc::app {

namespace {
// Keeps one key per line whatever the value holds.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            // Doubling the backslash keeps a stored backslash followed by n distinct from a real
            // newline.
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}
}  // namespace

int dumpPrefs(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    PrefsStore store;
    const auto result = store.open(dataDir, false);
    if (result == PrefsStore::LoadResult::Missing) err << "no preferences stored in " << dataDir << " yet\n";
    if (result == PrefsStore::LoadResult::LoadedBackup)
        err << "showing the last good copy " << store.path() << ".bak: " << store.path() << " is missing or damaged\n";
    for (const auto& [key, value] : store.entries()) {
        out << escaped(key) << '\t';
        if (auto* i = std::get_if<int>(&value)) out << "int\t" << *i;
        else if (auto* f = std::get_if<float>(&value)) {
            // Nine significant digits tell any two floats apart: 0.1f prints as 0.100000001. The
            // separate stream leaves the precision of `out` unchanged.
            std::ostringstream ss;
            ss.precision(9);
            ss << *f;
            out << "float\t" << ss.str();
        } else if (auto* s = std::get_if<std::string>(&value)) out << "string\t" << escaped(*s);
        else if (auto* a = std::get_if<std::vector<bool>>(&value)) {
            out << "boolarray\t";
            for (size_t k = 0; k < a->size(); ++k) out << (k ? "," : "") << ((*a)[k] ? 1 : 0);
        }
        out << '\n';
    }
    return result == PrefsStore::LoadResult::Damaged ? 1 : 0;
}

}  // namespace cc::app

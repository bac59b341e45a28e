/*
 * Walks the text line by line: the first line that counts must be the header, and later ones go to
 * the callback with the tag already read off the stream.
 */
#include "platform/core/TextRecords.h"

namespace cc {

TextRecordsResult readTextRecords(const std::string& text, std::string_view magic, int version,
                                  const std::function<std::string(const std::string&, std::istringstream&)>& record) {
    TextRecordsResult r;
    std::istringstream in(text);
    std::string line;
    bool header = false;
    // r.line has counted skipped lines too, so it is the real line number in the text.
    auto fail = [&](std::string why) {
        r.ok = false;
        r.why = std::move(why);
        return r;
    };
    while (std::getline(in, line)) {
        ++r.line;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (!header) {
            int v = 0;
            if (tag != magic || !(ls >> v) || v != version)
                return fail("no \"" + std::string(magic) + " " + std::to_string(version) + "\" header");
            header = true;
            continue;
        }
        if (std::string why = record(tag, ls); !why.empty()) return fail(why);
    }
    // Reached without a header when the text held only empty lines and comments.
    if (!header) return fail("empty");
    return r;
}

}  // namespace cc

#pragma once
// The small text formats of generated assets (meshes, rigs): a "<magic> <version>" header line,
// then one record per line, a tag and its values; empty lines and '#' comments are skipped.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace cc {

struct TextRecordsResult {
    bool ok = true;
    int line = 0;     // the line that failed, or the last line read
    std::string why;  // empty when ok
};

// Calls `record(tag, rest)` for every record after the header; a non-empty answer stops the walk
// as the reason the text is not readable.
TextRecordsResult readTextRecords(const std::string& text, std::string_view magic, int version,
                                  const std::function<std::string(const std::string& tag, std::istringstream& rest)>& record);

}  // namespace cc

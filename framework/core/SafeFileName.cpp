#include "framework/core/SafeFileName.h"

namespace cc {

namespace {
// Drops control characters and ":", collapses runs of "." (so ".." cannot occur) and trims
// leading dots and spaces and trailing ones.
std::string tidy(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ':') continue;
        if (c == '.' && !out.empty() && out.back() == '.') continue;
        out += c;
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out;
}
}  // namespace

std::string safeFileName(std::string_view name) {
    size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name = name.substr(cut + 1);
    std::string out = tidy(name);
    if (out.size() > kMaxSafeFileNameLength) {
        // Keep a short extension so the file still reads as what it is.
        size_t dot = out.rfind('.');
        std::string ext = dot != std::string::npos && out.size() - dot <= 10 ? out.substr(dot) : "";
        out = tidy(out.substr(0, kMaxSafeFileNameLength - ext.size()) + ext);
    }
    return out;
}

}  // namespace cc

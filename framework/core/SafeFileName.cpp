#include "framework/core/SafeFileName.h"

namespace cc {

std::string safeFileName(std::string_view name) {
    size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name = name.substr(cut + 1);
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ':') continue;
        if (c == '.' && !out.empty() && out.back() == '.') continue;  // no ".."
        out += c;
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    if (out.size() > kMaxSafeFileNameLength) {
        size_t dot = out.rfind('.');
        std::string ext = dot != std::string::npos && out.size() - dot <= 10 ? out.substr(dot) : "";
        out = out.substr(0, kMaxSafeFileNameLength - ext.size()) + ext;
    }
    return out;
}

}  // namespace cc

/*
 * Builds the version part of the server queries once, at creation, from the version fields.
 */
#include "framework/core/About.h"

#include <algorithm>
#include <charconv>

namespace cc {

void About::onCreate() { alltogether = buildVersionString(); }

std::string About::clean(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '.' && c != '/' && c != '-' && c != ' ' && c != '_') out += c;
    return out;
}

float About::patchVersion() const { return std::max(verVelmora, 145.4f); }

std::string About::floatText(float v) {
    char buf[64];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string About::buildVersionString() const {
    // Only verVelmora keeps its point: the defaults start
    // "vavm=145.4&vaam=1820GoogleADv400Firebase660".
    return "vavm=" + floatText(verVelmora) + "&vaam=" + clean(verAdmobAndroidIOS) + "&vavmva=" +
           clean(verVelmoraVideoAd) + "&vawa=" + clean(verWindowsAds) + "&vagps=" + clean(verGooglePlayServices);
}

}  // namespace cc

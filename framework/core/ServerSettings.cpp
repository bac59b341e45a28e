/*
 * Builds request addresses from one shared set of hosts and schemes, and can point that whole set
 * at a single server. The settings live in an engine slot, so what useServer writes is what later
 * calls of get and the URL builders read. The free functions work on the authority part of an
 * absolute URL and leave the rest as it was.
 */
#include "framework/core/ServerSettings.h"

#include <cctype>

#include "framework/core/ServerContract.h"
#include "platform/core/Slots.h"

namespace cc {

ServerSettings& ServerSettings::get() { return Slots::current().get<ServerSettings>(); }

std::string ServerSettings::androidUrl(std::string_view path) const {
    return scheme + "://" + androidHost + std::string(path);
}

std::string ServerSettings::levelLogUrl(std::string_view appName) const {
    return levelLogScheme + "://" + std::string(appName) + "." + levelLogHost + contract::kLevelLogPath;
}

ServerSettings::LevelLogTarget ServerSettings::levelLogTarget(std::string_view appName) const {
    if (!isIpAuthority(levelLogHost)) return {levelLogUrl(appName), {}};
    return {levelLogScheme + "://" + levelLogHost + contract::kLevelLogPath, std::string(appName) + "." + levelLogHost};
}

bool isIpAuthority(std::string_view authority) {
    // Brackets are tested first because an IPv6 address has colons of its own, and the cut at the
    // first colon would split it.
    if (authority.starts_with('[')) return true;  // only addresses are written in brackets
    std::string_view host = authority.substr(0, authority.find(':'));
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return !host.empty() && dots == 3;
}

namespace {
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
// [start, end) of the authority in an absolute URL; start == npos when there is none.
std::pair<size_t, size_t> authorityRange(std::string_view url) {
    size_t sep = url.find("://");
    if (sep == std::string_view::npos) return {std::string_view::npos, 0};
    size_t start = sep + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string_view::npos) end = url.size();
    return {start, end};
}
}  // namespace

std::string urlAuthority(std::string_view url) {
    auto [s, e] = authorityRange(url);
    return s == std::string_view::npos ? std::string() : std::string(url.substr(s, e - s));
}

std::string replaceAuthority(std::string_view url, std::string_view from, std::string_view to) {
    auto [s, e] = authorityRange(url);
    // The whole authority must match, port included, so a URL for another host or port comes back
    // unchanged.
    if (s == std::string_view::npos || !equalsNoCase(url.substr(s, e - s), from)) return std::string(url);
    return std::string(url.substr(0, s)) + std::string(to) + std::string(url.substr(e));
}

bool ServerSettings::useServer(std::string_view baseUrl) {
    size_t sep = baseUrl.find("://");
    if (sep == std::string_view::npos) return false;
    std::string sch(baseUrl.substr(0, sep));
    for (char& c : sch) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sch != "http" && sch != "https") return false;
    std::string host = urlAuthority(baseUrl);
    if (host.empty()) return false;
    // Nothing is assigned before this point, so a refused URL leaves the old settings whole. A
    // path after the host is dropped.
    scheme = sch;
    androidHost = host;
    // The old-TLS host moves too, so a retry after a TLS failure stays on the chosen server.
    oldTlsHost = host;
    levelLogHost = host;
    levelLogScheme = sch;
    webPortalHost = host;
    return true;
}

std::string ServerSettings::webPortalUrl(std::string_view path) const {
    return scheme + "://" + (webPortalHost.empty() ? androidHost : webPortalHost) + std::string(path);
}

}  // namespace cc

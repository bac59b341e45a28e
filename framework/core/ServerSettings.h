#pragma once
// Where the maker's servers are. Hosts are "name[:port]". The app start-up points these at the
// embedded local server, at a --server URL, or leaves them; tests point them at their own
// server. Process-wide (engine slot).
#include <string>
#include <string_view>

namespace cc {

struct ServerSettings {
    std::string scheme = "https";               // of the Android ad server
    std::string androidHost = "localhost:8443";  // the maker's Android ad server
    std::string oldTlsHost = "127.0.0.1:8443";   // used instead once a TLS failure was seen
    // Level logs go to "<app name>." + levelLogHost over levelLogScheme; the peer speaks plain
    // HTTP, so that is the default.
    std::string levelLogScheme = "http";
    std::string levelLogHost = "localhost:8080";
    // An address of the Windows Phone web store; answers starting with it are never followed.
    std::string windowsPhoneStorePrefix = "http://www.windowsphone.com/";
    // The maker's web-portal server (the more-apps link of the quit menu); empty: the Android
    // ad server serves it too.
    std::string webPortalHost;

    static ServerSettings& get();

    // scheme + "://" + androidHost + path
    std::string androidUrl(std::string_view path) const;
    std::string levelLogUrl(std::string_view appName) const;
    // scheme + "://" + the web-portal host + path
    std::string webPortalUrl(std::string_view path) const;
    // Where a level log goes: the URL, and the Host header to send when it differs from the
    // URL's. A log host given as an IP address has no "<app name>." name to resolve, so the
    // log is sent to the address itself with the app-name host in the Host header.
    struct LevelLogTarget {
        std::string url;
        std::string hostHeader;  // empty: the URL's own
    };
    LevelLogTarget levelLogTarget(std::string_view appName) const;
    // Points every host at one server base URL ("http://host:port" or "https://host:port").
    // False (nothing changed) when the URL is not http(s).
    bool useServer(std::string_view baseUrl);
};

// True when the host part of an authority ("host[:port]") is an IPv4 or bracketed IPv6 address.
bool isIpAuthority(std::string_view authority);
// Authority ("host[:port]") of an absolute URL, and the URL with it replaced.
std::string urlAuthority(std::string_view url);
std::string replaceAuthority(std::string_view url, std::string_view from, std::string_view to);

}  // namespace cc

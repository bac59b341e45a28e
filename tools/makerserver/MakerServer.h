#pragma once
// The local stand-in for the maker's ad and log servers: answers every exchange the app makes
// with sample content, over plain HTTP and over HTTPS with a certificate it generates, on
// loopback. It records every request (method, host, path, form fields in order) and can be told
// to misbehave per path. It runs on its own threads; every public call is thread-safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cc::maker {

struct ReceivedRequest {
    std::string method;
    std::string host;   // the Host header as sent
    std::string path;   // without the query
    std::string query;  // after "?", as sent
    std::vector<std::pair<std::string, std::string>> fields;  // the URL-encoded body, in order
    bool tls = false;

    // The value of the first field named `name`, or "" when there is none.
    std::string field(const std::string& name) const;
    bool hasField(const std::string& name) const;
};

struct Fault {
    enum class Kind {
        None,
        Status,            // answer with `status` and a short body
        NotFoundBody,      // 200 with the body "Not Found"
        OneCharacterBody,  // 200 with the body "1"
        UrlBody,           // 200 with `url` (a body redirect)
        Body,              // 200 with `body`
        DropConnection,    // headers promise a body, then the connection is closed
        WrongCertificate,  // redirected to a listener whose certificate nobody trusts
        HttpRedirect,      // 302 to `url` (a redirect loop when it names the same path)
    };
    Kind kind = Kind::None;
    double delaySeconds = 0;  // wait before answering (also with Kind::None)
    int status = 500;
    std::string url;
    std::string body;
    int remaining = -1;  // how many requests it applies to; -1 for all

    static Fault delay(double seconds) { return {.delaySeconds = seconds}; }
    static Fault httpStatus(int code) { return {.kind = Kind::Status, .status = code}; }
    static Fault notFoundBody() { return {.kind = Kind::NotFoundBody}; }
    static Fault oneCharacterBody() { return {.kind = Kind::OneCharacterBody}; }
    static Fault urlBody(std::string u) { return {.kind = Kind::UrlBody, .url = std::move(u)}; }
    static Fault textBody(std::string b) { return {.kind = Kind::Body, .body = std::move(b)}; }
    static Fault dropConnection() { return {.kind = Kind::DropConnection}; }
    static Fault wrongCertificate() { return {.kind = Kind::WrongCertificate}; }
    static Fault httpRedirect(std::string u) { return {.kind = Kind::HttpRedirect, .url = std::move(u)}; }

    // A fault from its command-line text: "delay:MS", "status:N", "notfound" (a 200 answer
    // "Not Found"), "onechar", "redirect:URL" (HTTP 302), "drop" or "badcert". Nothing (and
    // `error` set) for any other text.
    static std::optional<Fault> parse(std::string_view mode, std::string* error = nullptr);
    // `other` applied on top: its delay and its kind, where it has them.
    void merge(const Fault& other);
};

struct MakerServerOptions {
    std::string bindAddress = "127.0.0.1";
    int httpPort = 0;   // 0: a free port
    int httpsPort = 0;  // 0: a free port; -1: no HTTPS
    std::string logFile;  // one JSON line per request when set
    std::string certDir;  // where the CA file is written; empty: a fresh temporary folder
    // The names the HTTPS certificate is valid for, besides the loopback addresses (and the
    // bind address when it is one). Level logs go to "<app name>." + the server's host, and TLS
    // libraries refuse a wildcard right under a one-label name such as "localhost", so the
    // app-name hosts are listed one by one: the game's and the framework's default.
    std::vector<std::string> hostNames = {"localhost", "coconutcup.localhost", "velmoragameessentials.localhost"};
    // Worker threads per listener. A kept-alive connection holds a worker, so this should not be
    // below the number of connections a client keeps open (32 for the engine's web requests).
    int workers = 48;
};

class MakerServer {
public:
    explicit MakerServer(MakerServerOptions options = {});
    ~MakerServer();
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

    // Binds and starts listening; false (with a line on stderr) when a port cannot be bound.
    bool start();
    void stop();
    bool running() const;

    int httpPort() const;
    int httpsPort() const;
    int wrongCertPort() const;
    // "http://localhost:<port>" and "https://localhost:<port>"; "localhost" (and every
    // "<name>.localhost") resolves to loopback, so host-prefixed URLs reach this server too.
    std::string httpBaseUrl() const;
    std::string httpsBaseUrl() const;
    // The same HTTPS listener under its IP address: a second host name for the same server.
    std::string httpsAltBaseUrl() const;
    // A listener whose certificate no client trusts.
    std::string wrongCertBaseUrl() const;
    // The PEM file that makes clients trust httpsBaseUrl().
    std::string caFile() const;

    // Every request received so far, oldest first.
    std::vector<ReceivedRequest> requests() const;
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
    size_t requestCount() const;
    void clearRequests();

    // Misbehaviour for one path (exact match, without the query).
    void setFault(const std::string& path, Fault fault);
    void clearFaults();
    // Replaces the sample answer of a path.
    void setAnswer(const std::string& path, std::string body, std::string contentType = "text/plain");
    void clearAnswers();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cc::maker

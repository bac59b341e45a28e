#pragma once
// One HTTP request on the engine's shared transfer engine: a URL-encoded form post or a plain
// GET, advanced without blocking once per frame. Hold it in a shared_ptr; dropping the last
// reference cancels the transfer. A routine can `co_await` it (it has isDone()).
//
// Callers decide on failure() and responseCode(); error() is the text for people:
//  - HTTP status 400 or more: "HTTP/1.1 <code> <reason>", e.g. "HTTP/1.1 404 Not Found";
//  - TLS handshake or certificate failure: "SSLException: " + the transfer library's short text;
//  - an answer longer than the body limit: "Answer larger than the limit of <n> bytes";
//  - any other transport failure: the library's short text (e.g. "Couldn't connect to server").
// Everything from outside is bounded: answers by the process-wide body limit (8 MB unless set),
// decoded pictures by Texture2D's decode limits. A request has no time-out unless its options
// give one; callers that measure their own may drop a request instead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/WWWForm.h"

namespace cc {

class Texture2D;
struct WebTransfer;

class WebRequest {
public:
    // How a finished request went, for callers that must act on it.
    enum class Failure {
        None,        // an answer with a status below 400
        HttpStatus,  // the server answered with status 400 or more (see responseCode())
        Tls,         // handshake or certificate failure
        TooLarge,    // the answer exceeded the body limit; the transfer was stopped
        Transport,   // no usable answer: connection, name lookup, time-out, dropped transfer
        Aborted,     // abort() or the engine went away
    };

    struct Options {
        // false: an HTTP redirect ends the request; its target is in redirectUrl().
        bool followRedirects = true;
        // Seconds of wall time after which the transfer is given up (0: none). Requests nobody
        // waits for (fire and forget) set one, so a server that never answers holds no socket.
        double timeoutSeconds = 0;
        // Sent as the Host header instead of the URL's host (the URL still decides where to
        // connect and which certificate name to verify).
        std::string hostHeader;
    };
    static std::shared_ptr<WebRequest> post(const std::string& url, const WWWForm& form);
    static std::shared_ptr<WebRequest> get(const std::string& url);
    static std::shared_ptr<WebRequest> post(const std::string& url, const WWWForm& form, const Options& options);
    static std::shared_ptr<WebRequest> get(const std::string& url, const Options& options);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const { return done_; }
    // Download progress 0..1 (0 while the size is unknown, 1 when done).
    float progress() const;
    // Empty on success.
    const std::string& error() const { return error_; }
    Failure failure() const { return failure_; }
    // The library's detailed message, for debug lines only (may hold ports and timings).
    const std::string& errorDetail() const { return errorDetail_; }
    // The last HTTP status received (0 when no answer came).
    long responseCode() const { return responseCode_; }
    const std::string& url() const { return url_; }
    // The URL that finally answered, after HTTP redirects.
    const std::string& finalUrl() const { return finalUrl_; }
    // The target of a redirect that was not followed ("" otherwise).
    const std::string& redirectUrl() const { return redirectUrl_; }
    const std::vector<uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // The answer decoded as a PNG or JPEG picture; nullptr when it is not one or exceeds the
    // decode limits, and imageError() then says why.
    std::shared_ptr<Texture2D> image() const;
    const std::string& imageError() const;
    bool isPost() const { return post_; }

    // Stops the transfer at once; the request reports done with the error "Request aborted".
    void abort();

    // Process-wide settings of the running engine.
    // CA bundle used to verify servers (empty: the system's). Certificates are always verified.
    static void setCaFile(const std::string& path);
    static const std::string& caFile();
    // The largest answer body accepted, in bytes (after content decoding).
    static void setMaxBodyBytes(size_t bytes);
    static size_t maxBodyBytes();
    static constexpr size_t kDefaultMaxBodyBytes = size_t{8} * 1024 * 1024;
    // Requests in flight on the running engine.
    static size_t activeCount();
    // Blocks up to `maxMs` until a transfer has socket activity (tests and benchmarks pace their
    // frames with it; the game never calls it).
    static void waitForActivity(int maxMs);

    // Maps a finished transfer to the failure and error text described above; exposed for tests.
    static Failure failureOf(int curlCode, long httpStatus);
    static std::string errorText(int curlCode, long httpStatus, const std::string& reasonPhrase);
    static const char* reasonPhrase(long httpStatus);

private:
    friend struct WebTransfer;
    friend class WebRequestSystem;
    WebRequest() = default;
    static std::shared_ptr<WebRequest> start(const std::string& url, const WWWForm* form, const Options& options);
    void finish(int curlCode);

    std::unique_ptr<WebTransfer> transfer_;
    std::string url_;
    std::string finalUrl_;
    std::string redirectUrl_;
    std::string error_;
    std::string errorDetail_;
    std::string statusReason_;
    std::vector<uint8_t> body_;
    long responseCode_ = 0;
    Failure failure_ = Failure::None;
    bool done_ = false;
    bool post_ = false;
    mutable bool imageDecoded_ = false;
    mutable std::shared_ptr<Texture2D> image_;
    mutable std::string imageError_;
};

}  // namespace cc

#pragma once
// The framework's one-shot HTTP request component. Each request lives on its own scene object
// "VMWebInstance"; the caller polls `status` once per frame, reads `error` and the result of
// its type, then calls destroyInstance(). Besides fetching it follows a text answer that is
// itself an address once (body redirect), switches the maker's Android host to its old-TLS
// host for good after a TLS failure, and fails at once while the device is offline.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/net/WWWForm.h"

namespace cc {
class Texture2D;
class WebRequest;
}  // namespace cc

namespace cc::VelmoraWeb {

class VMWeb : public Component {
public:
    bool status = false;
    std::string textResult;
    std::shared_ptr<Texture2D> imageResult;
    std::vector<uint8_t> bytesResult;  // empty when there is none
    std::string filename;
    std::optional<std::string> error;  // nullopt on success
    std::string requestedUrl;
    std::string redirectLocation;  // "imagenofollow" requests answered by a redirect
    bool printDebug = false;
    int counter = 0;
    int maxerrors = 2;

    // A new instance on a new "VMWebInstance" object (every call makes one).
    static VMWeb* Instance();
    // Once true, every later request to the maker's Android host goes to its old-TLS host.
    static bool& isOldSSL();
    // A timed-out request is not cancelled (its late answer is ignored), but it is not kept
    // for ever either: the transfer is given up this many seconds of wall time after both
    // time-outs, so an owner that never destroys its instance holds no socket to a server that
    // never answers.
    static float& lateAnswerGrace();

    // A form of nullopt sends a plain GET. Time-outs are seconds of real time.
    void retrieveText(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                      bool doNotDestroy = false);
    // Type "textnoredirect" whatever `noRedirect` holds.
    void retrieveText(const std::string& myURL, std::optional<WWWForm> form, bool noRedirect, float timeout1,
                      float timeout2);
    void retrieveImage(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                       bool doNotDestroy = false);
    // As retrieveImage, but an HTTP redirect is not followed: the request succeeds with the
    // target in `redirectLocation` (and its last path segment in `filename`), so a caller that
    // keeps pictures can skip downloading one it already has. Type "imagenofollow".
    void retrieveImageNoFollow(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                               bool doNotDestroy = false);
    void retrieveBinary(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                        bool doNotDestroy = false);
    void destroyInstance();

    // The waiting routine behind every retrieve operation; type is "text", "textnoredirect",
    // "image", "imagenofollow" or "binary".
    Routine VMretrieve(std::string myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                       std::string requestType);

    // Makes the instance awaitable by routines: done once `status` is set.
    bool isDone() const { return status; }

    static constexpr const char* kNoNetworkError = "VMWEB ERROR loading page (no network)!";
    static constexpr const char* kErrorPrefix = "VMWEB ERROR loading page: ";

private:
    // The request types; callers name them by their texts ("text", "textnoredirect", "image",
    // "imagenofollow", "binary"), the routine branches on this.
    enum class Kind { Text, TextNoRedirect, Image, ImageNoFollow, Binary };
    static Kind kindOf(const std::string& requestType);
    void start(const std::string& url, std::optional<WWWForm> form, float t1, float t2, const char* type,
               bool doNotDestroy);
    void clearResults();
    void debug(const std::string& line) const;
    std::shared_ptr<WebRequest> request_;
};

}  // namespace cc::VelmoraWeb

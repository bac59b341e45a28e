/*
 * Runs one web request as a frame-by-frame routine and leaves the outcome in the fields of its
 * component for the caller to poll. The public retrieve methods differ only in the request type
 * they hand to start, which launches VMretrieve. That routine checks the connection, waits for the
 * transfer, may follow one address found in the answer body, and then stores either a result or an
 * error. `status` is false while a transfer is awaited and true once an outcome is set. The
 * old-TLS switch and the grace time are shared through an engine slot, while results and the error
 * counter belong to the instance.
 */
#include "framework/core/VMWeb.h"

#include "framework/core/DebugMessages.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture2D.h"

namespace cc::VelmoraWeb {

namespace {
struct OldTls {
    bool isOldSSL = false;
    float lateAnswerGrace = 60;
};

bool contains(const std::string& text, const char* needle) { return text.find(needle) != std::string::npos; }
bool startsWith(const std::string& text, const std::string& prefix) {
    // An empty prefix must count as no match: rfind would find it in every text, and an empty
    // store prefix would then stop all body redirects.
    return !prefix.empty() && text.rfind(prefix, 0) == 0;
}
std::string withoutNewlines(std::string text) {
    std::erase(text, '\n');
    return text;
}
// Form fields carry the device's identity: only ever shown behind the debug switch.
std::string describe(const std::optional<WWWForm>& form) { return form ? form->encode() : std::string("(GET)"); }
// An address without its query, for lines that are logged without the debug switch.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }
}  // namespace

VMWeb::Kind VMWeb::kindOf(const std::string& requestType) {
    if (requestType == "textnoredirect") return Kind::TextNoRedirect;
    if (requestType == "image") return Kind::Image;
    if (requestType == "imagenofollow") return Kind::ImageNoFollow;
    if (requestType == "binary") return Kind::Binary;
    // An unknown request type is treated as plain text, which does allow a body redirect.
    return Kind::Text;
}

bool& VMWeb::isOldSSL() { return Slots::current().get<OldTls>().isOldSSL; }
float& VMWeb::lateAnswerGrace() { return Slots::current().get<OldTls>().lateAnswerGrace; }

// Each call makes a new scene object, so parallel requests do not overwrite each other's results.
// The caller ends its life with destroyInstance.
VMWeb* VMWeb::Instance() { return SceneObject::create("VMWebInstance")->addComponent<VMWeb>(); }

void VMWeb::retrieveText(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                         bool doNotDestroy) {
    start(myURL, std::move(form), timeout1, timeout2, "text", doNotDestroy);
}
// The unnamed bool only selects this overload; its value is ignored.
void VMWeb::retrieveText(const std::string& myURL, std::optional<WWWForm> form, bool, float timeout1, float timeout2) {
    start(myURL, std::move(form), timeout1, timeout2, "textnoredirect", false);
}
void VMWeb::retrieveImage(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                          bool doNotDestroy) {
    start(myURL, std::move(form), timeout1, timeout2, "image", doNotDestroy);
}
void VMWeb::retrieveBinary(const std::string& myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                           bool doNotDestroy) {
    start(myURL, std::move(form), timeout1, timeout2, "binary", doNotDestroy);
}

void VMWeb::start(const std::string& url, std::optional<WWWForm> form, float t1, float t2, const char* type,
                  bool doNotDestroy) {
    if (doNotDestroy) dontDestroyOnLoad(&sceneObject());
    startRoutine(VMretrieve(url, std::move(form), t1, t2, type));
}

void VMWeb::retrieveImageNoFollow(const std::string& myURL, std::optional<WWWForm> form, float timeout1,
                                  float timeout2, bool doNotDestroy) {
    start(myURL, std::move(form), timeout1, timeout2, "imagenofollow", doNotDestroy);
}

void VMWeb::destroyInstance() { destroy(&sceneObject()); }

// Leaves status, error, filename and counter alone; callers set those themselves where needed.
void VMWeb::clearResults() {
    textResult.clear();
    imageResult.reset();
    bytesResult.clear();
    redirectLocation.clear();
}

void VMWeb::debug(const std::string& line) const {
    if (!printDebug) return;
    Log::info(line);
    DebugMessages::add(line);
}

Routine VMWeb::VMretrieve(std::string myURL, std::optional<WWWForm> form, float timeout1, float timeout2,
                          std::string requestType) {
    const ServerSettings& settings = ServerSettings::get();
    const Kind kind = kindOf(requestType);
    // 1. After a TLS failure the maker's Android host is reached through its old-TLS host.
    std::string url = isOldSSL() ? replaceAuthority(myURL, settings.androidHost, settings.oldTlsHost) : myURL;
    requestedUrl = url;
    debug("VMWEB start " + requestType + " " + url + " form " + describe(form));

    // 2. Offline: finished in this very frame, nothing sent.
    if (!VMNetwork::VMOnline()) {
        // An offline finish leaves the error counter unchanged, since no request was tried.
        status = true;
        clearResults();
        error = kNoNetworkError;
        debug(std::string("VMWEB ") + kNoNetworkError + " " + url);
        co_return;
    }

    // 3.-4.
    const bool noFollow = kind == Kind::ImageNoFollow;
    // (Step 4's "a timeout1 of 0 becomes 7" comes first: the transfer's own ceiling needs it.)
    if (timeout1 == 0) timeout1 = 7;
    WebRequest::Options options;
    options.followRedirects = !noFollow;
    // This limit is longer than the waiting loops below. With timeouts 0 and 10 and the default
    // grace of 60 it is 7 + 10 + 60 = 77 s, while phase one stops waiting after 7 s.
    options.timeoutSeconds = timeout1 + timeout2 + lateAnswerGrace();
    request_ = form ? WebRequest::post(url, *form, options) : WebRequest::get(url, options);
    // The local pointer keeps this transfer alive across the awaits, whatever happens to request_
    // meanwhile.
    std::shared_ptr<WebRequest> req = request_;
    status = false;
    clearResults();
    filename.clear();
    error.reset();
    double started = Time::realtimeAsDouble();

    // 5. Phase one.
    while (!req->isDone() && Time::realtimeAsDouble() - started < timeout1 && req->error().empty()) {
        debug("VMWEB progress " + std::to_string(req->progress()) + " " + url);
        co_await EndOfFrame{};
    }

    // 6. One body redirect.
    if (kind != Kind::TextNoRedirect && req->isDone() && req->error().empty()) {
        std::string answer = req->text();
        bool address = startsWith(answer, "https://") || startsWith(answer, "http://");
        if (address && !startsWith(answer, settings.windowsPhoneStorePrefix) && !contains(answer, "Not Found")) {
            // Line breaks are stripped because a newline at the end of the answer would otherwise
            // become part of the address.
            std::string next = withoutNewlines(answer);
            debug("VMWEB redirect " + url + " -> " + next);
            WebRequest::Options second;
            second.timeoutSeconds = timeout2 + lateAnswerGrace();
            // The form is posted again to the new address. The second answer is not examined for
            // an address, so the chain ends after one step, and timeout2 counts from a fresh start
            // time.
            request_ = form ? WebRequest::post(next, *form, second) : WebRequest::get(next, second);
            req = request_;
            started = Time::realtimeAsDouble();
            while (!req->isDone() && Time::realtimeAsDouble() - started < timeout2 && req->error().empty()) {
                debug("VMWEB progress " + std::to_string(req->progress()) + " " + next);
                co_await EndOfFrame{};
            }
        }
    }

    // 7. Success test.
    bool done = req->isDone();
    std::string platformError = done ? req->error() : std::string();
    std::string answer = done ? req->text() : std::string();
    // For this kind a 3xx status with a target is the success case: 302 / 100 is 3. The caller
    // gets the address in redirectLocation and no image.
    if (noFollow && done && platformError.empty() && req->responseCode() / 100 == 3 && !req->redirectUrl().empty()) {
        counter = 0;
        status = true;
        redirectLocation = req->redirectUrl();
        filename = redirectLocation.substr(redirectLocation.rfind('/') + 1);
        debug("VMWEB redirect not followed " + requestedUrl + " -> " + redirectLocation);
        co_return;
    }
    const bool wantsImage = kind == Kind::Image || noFollow;
    bool binaryType = kind == Kind::Binary || wantsImage;
    // An answer of one character is refused even for text: "0" fails, "10" passes.
    bool ok = platformError.empty() && done && !contains(answer, "Not Found") &&
              (binaryType ? !req->bytes().empty() : !answer.empty()) && answer.size() > 1;
    std::shared_ptr<Texture2D> image;
    if (ok && wantsImage) {
        image = req->image();
        // Bytes that are no picture (or too big a one) are no image answer; say which.
        ok = image != nullptr;
        // Only the message changes here. The transfer itself worked, so a bad picture neither
        // triggers the TLS retry nor counts as an unreachable server.
        if (!ok) platformError = req->imageError();
    }
    if (ok) {
        counter = 0;
        status = true;
        if (wantsImage) imageResult = image;
        // The no-follow kind fills both the image and the raw bytes; the plain image kind fills
        // only the image.
        if (kind == Kind::Binary || noFollow) bytesResult = req->bytes();
        else if (!wantsImage) textResult = answer;
        const std::string& finalUrl = req->finalUrl();
        filename = finalUrl.substr(finalUrl.rfind('/') + 1);
        debug("VMWEB done " + requestType + " " + requestedUrl + " -> " + finalUrl + " answer " +
              (binaryType ? std::to_string(req->bytes().size()) + " bytes" : answer));
        co_return;
    }

    // 8. Failure.
    ++counter;
    status = true;
    clearResults();
    error = kErrorPrefix + platformError;
    Log::warning(*error + " (" + withoutQuery(req->url()) + (done ? "" : ", timed out") + ")");
    debug("VMWEB failed " + *error + " requested " + requestedUrl + " final " + req->finalUrl());

    // 9. A TLS failure switches the host for the rest of the process and tries again.
    using Failure = WebRequest::Failure;
    const Failure failure = done ? req->failure() : Failure::None;
    if (failure == Failure::Tls && !isOldSSL()) {
        isOldSSL() = true;
        // The switch is set before the restart, so a second TLS failure skips this branch and the
        // retry happens once. The original address is passed on because step 1 swaps the host
        // itself.
        startRoutine(VMretrieve(myURL, form, timeout1, timeout2, requestType));
        co_return;
    }

    // 10. A time-out or a failure to reach the server counts towards offline; a server that
    // answered (an HTTP error status, an unusable or oversized answer) was reachable.
    bool unreachable = failure == Failure::Tls || failure == Failure::Transport || failure == Failure::Aborted;
    // A time-out needs its own test because its failure kind was set to None above.
    if ((!done || unreachable) && counter >= maxerrors) VMNetwork::VMOffline();
}

}  // namespace cc::VelmoraWeb

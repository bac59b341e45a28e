/*
 * Runs HTTP requests on libcurl without blocking the frame. start() configures an easy handle and
 * gives it to the WebRequestSystem of the current Slots, whose multi handle moves all transfers
 * forward at each frame begin. Curl's callbacks gather body and status line in the WebTransfer.
 * When a transfer ends, is aborted or loses its system, finish() copies the results into the
 * WebRequest once and sorts the outcome into a Failure with its text. The system holds plain
 * pointers to requests, so a request takes itself out before it is destroyed.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture2D.h"

namespace cc {

namespace {

void globalInit() {
    // The library's own process set-up; it holds no game state.
    static std::once_flag once;
    // Several engines may come up in one process, even on different threads, but the library is
    // set up once and before the first multi handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Picks out the failures reported as Tls rather than Transport. A certificate that does not match
// the host, for example, arrives as CURLE_PEER_FAILED_VERIFICATION.
bool isTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

// Loopback never goes through a proxy; the user's own exceptions still apply.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    // Setting CURLOPT_NOPROXY replaces what curl would read from the environment, so the user's
    // list is appended by hand. The first variable that is set and not empty wins, lower case
    // before upper case.
    for (const char* var : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(var); v && *v) {
            list += ',';
            list += v;
            break;
        }
    return list;
}

}  // namespace

class WebRequestSystem;

// The curl side of one request. Curl keeps raw pointers to this object and its error buffer, so it
// stays at one heap address until the easy handle is cleaned up. The handle and the header list
// are released by ~WebRequest, not here.
struct WebTransfer {
    CURL* easy = nullptr;
    WebRequest* owner = nullptr;
    WebRequestSystem* system = nullptr;  // set while the transfer is in its multi handle
    curl_slist* headers = nullptr;
    std::string body;
    size_t maxBody = WebRequest::kDefaultMaxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusReason;
    bool inMulti = false;
};

// The engine's transfer engine: one multi handle, advanced at the start of every frame.
class WebRequestSystem : public EngineSystem {
public:
    WebRequestSystem() {
        globalInit();
        multi_ = curl_multi_init();
        // Further transfers to the same host wait inside curl until a connection is free.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 32L);
        engine_ = Engine::current();
        if (engine_) engine_->addSystem(this);
    }
    ~WebRequestSystem() override {
        if (engine_) engine_->removeSystem(this);
        // Requests may outlive the system. Each one still open ends as Aborted, and with inMulti
        // cleared its destructor no longer calls into this object.
        for (auto& [easy, req] : active_) {
            curl_multi_remove_handle(multi_, easy);
            req->transfer_->inMulti = false;
            req->finish(CURLE_ABORTED_BY_CALLBACK);
        }
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    void add(WebRequest* req) {
        active_[req->transfer_->easy] = req;
        curl_multi_add_handle(multi_, req->transfer_->easy);
        req->transfer_->inMulti = true;
        req->transfer_->system = this;
        // Let the connection start now rather than a frame later.
        int running = 0;
        // A transfer that fails at once can already be finished when add() returns, so callers of
        // start() may receive a request that is done.
        curl_multi_perform(multi_, &running);
        collect();
    }
    void remove(WebRequest* req) {
        // Does nothing for a request that has ended or never got in, so abort() and the destructor
        // can both lead here.
        if (!req->transfer_ || !req->transfer_->inMulti) return;
        curl_multi_remove_handle(multi_, req->transfer_->easy);
        req->transfer_->inMulti = false;
        active_.erase(req->transfer_->easy);
    }
    void onFrameBegin() override {
        if (active_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        collect();
    }
    // Sleeps until a transfer has something to do or maxMs has passed. It moves no data itself;
    // the next perform does that. With no open transfers it returns at once.
    void wait(int maxMs) {
        if (active_.empty()) return;
        int fds = 0;
        curl_multi_poll(multi_, nullptr, 0, maxMs, &fds);
    }
    size_t count() const { return active_.size(); }
    // Open transfers tie a headless clock to wall time (see EngineSystem).
    bool holdsRealTime() const override { return !active_.empty(); }

    std::string caFile;

private:
    // Runs after each perform and ends every request that curl reports as done. It drains the
    // whole queue because several transfers can end in one perform.
    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active_.find(msg->easy_handle);
            if (it == active_.end()) continue;
            WebRequest* req = it->second;
            active_.erase(it);
            curl_multi_remove_handle(multi_, msg->easy_handle);
            req->transfer_->inMulti = false;
            req->finish(msg->data.result);
        }
    }

    Engine* engine_ = nullptr;
    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, WebRequest*> active_;
};

namespace {
// Network state of one Slots. The system is made on first need, so reading the settings or
// changing the body limit opens no multi handle.
struct NetSlot {
    std::unique_ptr<WebRequestSystem> system;
    std::string caFile;
    size_t maxBody = WebRequest::kDefaultMaxBodyBytes;
};
NetSlot& slot() { return Slots::current().get<NetSlot>(); }
WebRequestSystem& systemOf() {
    NetSlot& s = slot();
    if (!s.system) s.system = std::make_unique<WebRequestSystem>();
    return *s.system;
}
// For questions that must not create the system or even its slot as a side effect.
WebRequestSystem* existingSystem() {
    return Slots::current().has<NetSlot>() ? slot().system.get() : nullptr;
}
// The environment is read once per process; later changes to the variables are not seen.
const std::string& noProxySetting() {
    static const std::string list = noProxyList();
    return list;
}

// Compares with the room left instead of adding sizes, so nothing can wrap around. With a limit of
// 100 and 90 bytes held, a chunk of 10 is kept and a chunk of 11 is refused, which failureOf()
// reports as TooLarge.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    size_t n = size * count;
    // Returning less than was given stops the transfer with a write error.
    if (n > t->maxBody - std::min(t->maxBody, t->body.size())) return 0;
    t->body.append(data, n);
    return n;
}

// Keeps the reason phrase of the last status line (redirects send several).
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // "HTTP/1.1 404 Not Found\r\n": the reason follows the second space.
        size_t sp1 = line.find(' ');
        // HTTP/2 status lines carry no reason phrase. The result is then empty, and errorText()
        // supplies the words.
        size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        std::string reason = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
        while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) reason.pop_back();
        t->statusReason = reason;
    }
    return size * count;
}
}  // namespace

// Fixed wording for known error statuses, used ahead of the server's own phrase so the text does
// not vary between servers. Null sends errorText() to the phrase that was received.
const char* WebRequest::reasonPhrase(long s) {
    switch (s) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 422: return "Unprocessable Entity";
        case 425: return "Too Early";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 511: return "Network Authentication Required";
        default: return nullptr;
    }
}

// The HTTP status counts only when curl itself succeeded. A 3xx answer left unfollowed is
// therefore None, and a 404 is HttpStatus. Curl codes not picked out here, such as a timeout or
// too many redirects, end as Transport.
WebRequest::Failure WebRequest::failureOf(int curlCode, long httpStatus) {
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) return httpStatus < 400 ? Failure::None : Failure::HttpStatus;
    if (code == CURLE_ABORTED_BY_CALLBACK) return Failure::Aborted;
    // Only the body writer refuses to write, and only at the limit.
    if (code == CURLE_FILESIZE_EXCEEDED || code == CURLE_WRITE_ERROR) return Failure::TooLarge;
    if (isTlsFailure(code)) return Failure::Tls;
    return Failure::Transport;
}

std::string WebRequest::errorText(int curlCode, long httpStatus, const std::string& reason) {
    auto code = static_cast<CURLcode>(curlCode);
    switch (failureOf(curlCode, httpStatus)) {
        case Failure::None: return "";
        case Failure::HttpStatus: {
            const char* known = reasonPhrase(httpStatus);
            std::string why = known ? known : (reason.empty() ? "Unknown Status" : reason);
            // The prefix is fixed, whatever version the server spoke. An unlisted status 599
            // without a phrase reads "HTTP/1.1 599 Unknown Status".
            return "HTTP/1.1 " + std::to_string(httpStatus) + " " + why;
        }
        case Failure::Aborted: return "Request aborted";
        case Failure::TooLarge: return "Answer larger than the limit of " + std::to_string(maxBodyBytes()) + " bytes";
        case Failure::Tls: return std::string("SSLException: ") + curl_easy_strerror(code);
        case Failure::Transport: break;
    }
    return curl_easy_strerror(code);
}

std::shared_ptr<WebRequest> WebRequest::post(const std::string& url, const WWWForm& form) { return start(url, &form, {}); }
std::shared_ptr<WebRequest> WebRequest::get(const std::string& url) { return start(url, nullptr, {}); }
std::shared_ptr<WebRequest> WebRequest::post(const std::string& url, const WWWForm& form, const Options& options) {
    return start(url, &form, options);
}
std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, const Options& options) {
    return start(url, nullptr, options);
}

// A null form makes a GET, any other a POST, even with no fields. The caller always gets a request
// object; a failure to start shows in its result and not as a null pointer.
std::shared_ptr<WebRequest> WebRequest::start(const std::string& url, const WWWForm* form, const Options& options) {
    std::shared_ptr<WebRequest> req(new WebRequest());
    req->url_ = url;
    req->finalUrl_ = url;
    req->post_ = form != nullptr;
    WebRequestSystem& sys = systemOf();
    auto t = std::make_unique<WebTransfer>();
    t->owner = req.get();
    t->easy = curl_easy_init();
    if (!t->easy) {
        req->transfer_ = std::move(t);
        // The request never enters the multi handle. It is done on return, with a Transport
        // failure.
        req->finish(CURLE_OUT_OF_MEMORY);
        return req;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Curl may be built with other schemes, such as file, so both the first URL and the redirect
    // targets are held to HTTP and HTTPS.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Keeps curl from using process signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!sys.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, sys.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxySetting().c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CoconutCup/1.0");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    // The raw pointer stays good when t is moved into the request below, because moving a
    // unique_ptr does not move the object it owns.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // A declared length over the limit is refused before the body comes; an undeclared one is
    // cut off by the body writer.
    t->maxBody = slot().maxBody;
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBody));
    // Rounded up, because curl takes 0 as no limit: 0.0004 seconds becomes 1 ms. Zero or a
    // negative value leaves the transfer without a total time limit.
    if (options.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(options.timeoutSeconds * 1000.0)));
    if (!options.hostHeader.empty()) {
        // Curl does not copy the list, so it has to live as long as the transfer; the destructor
        // frees it.
        t->headers = curl_slist_append(t->headers, ("Host: " + options.hostHeader).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    if (form) {
        std::string body = form->encode();
        // The size comes before the data, since curl uses it to know how much to copy. The copying
        // variant is needed because body is gone at the end of this block.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    // Must come before add(), which reads the handle through the request's transfer_.
    req->transfer_ = std::move(t);
    sys.add(req.get());
    return req;
}

WebRequest::~WebRequest() {
    if (!transfer_) return;
    // The system that runs the transfer, even if another engine is current by now.
    if (transfer_->inMulti && transfer_->system) transfer_->system->remove(this);
    // The easy handle goes after it has left the multi handle, and before the header list and the
    // buffers it points to. A request destroyed while open ends without finish().
    if (transfer_->easy) curl_easy_cleanup(transfer_->easy);
    if (transfer_->headers) curl_slist_free_all(transfer_->headers);
}

void WebRequest::abort() {
    if (done_ || !transfer_) return;
    // Taken out first, so curl makes no more callbacks for it. Whatever part of the body had
    // arrived is still copied by finish().
    if (transfer_->inMulti && transfer_->system) transfer_->system->remove(this);
    finish(CURLE_ABORTED_BY_CALLBACK);
}

// Every ending comes through here, and only the first one counts: after an abort, a later call
// changes nothing.
void WebRequest::finish(int curlCode) {
    if (done_) return;
    done_ = true;
    if (transfer_ && transfer_->easy) {
        long status = 0;
        curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
        responseCode_ = status;
        // Curl owns the strings it returns here and frees them with the handle, so they are copied
        // into the request.
        char* eff = nullptr;
        if (curl_easy_getinfo(transfer_->easy, CURLINFO_EFFECTIVE_URL, &eff) == CURLE_OK && eff) finalUrl_ = eff;
        char* redirect = nullptr;
        if (curl_easy_getinfo(transfer_->easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
            redirectUrl_ = redirect;
        body_.assign(transfer_->body.begin(), transfer_->body.end());
        transfer_->body.clear();
        transfer_->body.shrink_to_fit();
        errorDetail_ = transfer_->errorBuffer;
        statusReason_ = transfer_->statusReason;
    }
    // A transfer that broke off after a 200 keeps that number in responseCode_, but is judged by
    // the curl error alone.
    long status = curlCode == CURLE_OK ? responseCode_ : 0;
    failure_ = failureOf(curlCode, status);
    error_ = errorText(curlCode, status, statusReason_);
    // A refused answer is not kept, not even its first part.
    if (failure_ == Failure::TooLarge) std::vector<uint8_t>().swap(body_);
    // Curl writes no message for a transfer that worked, so a plain 404 takes the HTTP text as its
    // detail.
    if (errorDetail_.empty() && !error_.empty()) errorDetail_ = error_;
}

float WebRequest::progress() const {
    if (done_) return 1.0f;
    if (!transfer_ || !transfer_->easy) return 0.0f;
    curl_off_t total = 0;
    curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // The length is unknown when the server declared none or the headers are not in yet. Progress
    // then stays at 0 until the request is done.
    if (total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(transfer_->body.size()) / static_cast<float>(total));
}

// Decodes on first use after the request is done and keeps the result, so a failed decode is not
// repeated. Asking earlier gives null and uses up nothing. The HTTP status is not looked at: the
// body of an error answer is tried as well.
std::shared_ptr<Texture2D> WebRequest::image() const {
    if (!imageDecoded_ && done_) {
        imageDecoded_ = true;
        if (body_.empty()) imageError_ = "the answer is empty";
        else image_ = Texture2D::decode(body_.data(), body_.size(), finalUrl_, &imageError_);
    }
    return image_;
}

const std::string& WebRequest::imageError() const {
    // Triggers the decode if it has not happened yet; otherwise the error would still be empty.
    image();
    return imageError_;
}

void WebRequest::setCaFile(const std::string& path) {
    slot().caFile = path;
    // Stored twice: caFile() reads the slot, while start() reads the system's copy. Transfers
    // already started keep the file they were given.
    systemOf().caFile = path;
}
const std::string& WebRequest::caFile() { return slot().caFile; }
void WebRequest::setMaxBodyBytes(size_t bytes) { slot().maxBody = bytes; }
size_t WebRequest::maxBodyBytes() { return slot().maxBody; }
size_t WebRequest::activeCount() {
    WebRequestSystem* s = existingSystem();
    return s ? s->count() : 0;
}
void WebRequest::waitForActivity(int maxMs) {
    if (WebRequestSystem* s = existingSystem()) s->wait(maxMs);
}

}  // namespace cc

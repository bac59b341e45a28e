/*
 * Serves a game over plain HTTP and HTTPS from local ports, with a third HTTPS listener whose
 * certificate the written CA file does not vouch for. start binds the ports, writes that file and
 * gives each listener a thread; GET and POST requests then reach Impl::handle on worker threads.
 * It records the request and answers with a fault set for the path, else a set answer, else the
 * sample content. Workers and callers share the records, faults and answers under one mutex. stop
 * wakes delayed answers, joins the threads and also runs from the destructor.
 */
#include "tools/makerserver/MakerServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/net/WWWForm.h"
#include "tools/makerserver/Certificate.h"
#include "tools/makerserver/SampleContent.h"

namespace fs = std::filesystem;

namespace cc::maker {

// The first match wins when a name is repeated. A missing field and an empty one both give "", so
// use hasField to tell them apart.
std::string ReceivedRequest::field(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return {};
}
bool ReceivedRequest::hasField(const std::string& name) const {
    for (const auto& f : fields)
        if (f.first == name) return true;
    return false;
}

// Reads "name" or "name:value". On failure the reason goes to error, which may be null, and the
// result is empty.
std::optional<Fault> Fault::parse(std::string_view mode, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Fault> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    size_t colon = mode.find(':');
    std::string_view name = mode.substr(0, colon);
    std::string_view arg = colon == std::string_view::npos ? std::string_view() : mode.substr(colon + 1);
    auto number = [&](long lo, long hi) -> std::optional<long> {
        std::string text(arg);
        char* end = nullptr;
        long v = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
        // The empty test must come first, as end is still null then. *end rejects trailing text
        // such as 500ms, and a number too big for long is clamped by strtol and fails the range
        // test.
        if (text.empty() || *end || v < lo || v > hi) return std::nullopt;
        return v;
    };
    bool hasArg = colon != std::string_view::npos;
    if (name == "delay") {
        auto ms = number(0, 3600 * 1000);
        if (!ms) return fail("delay needs milliseconds, e.g. delay:500");
        return delay(static_cast<double>(*ms) / 1000.0);
    }
    if (name == "status") {
        auto code = number(200, 599);
        if (!code) return fail("status needs an HTTP status from 200 to 599, e.g. status:503");
        return httpStatus(static_cast<int>(*code));
    }
    if (name == "redirect") {
        if (arg.empty()) return fail("redirect needs a URL, e.g. redirect:http://localhost:1/x");
        return httpRedirect(std::string(arg));
    }
    // The modes that take a value have returned by now, so any value left over is an error, also
    // after an unknown name.
    if (hasArg) return fail("fault mode \"" + std::string(name) + "\" takes no value");
    if (name == "notfound") return notFoundBody();
    if (name == "onechar") return oneCharacterBody();
    if (name == "drop") return dropConnection();
    if (name == "badcert") return wrongCertificate();
    return fail("unknown fault mode \"" + std::string(mode) +
                "\" (delay:MS, status:N, notfound, onechar, redirect:URL, drop, badcert)");
}

// Lets two settings act together: a delay of 0.5 merged with status 503 waits half a second and
// then answers 503. A zero delay or a kind of None leaves the present value alone.
void Fault::merge(const Fault& other) {
    if (other.delaySeconds > 0) delaySeconds = other.delaySeconds;
    if (other.kind != Kind::None) {
        // The kind moves with its data, so a new kind never runs with the old one's status, URL or
        // body.
        kind = other.kind;
        status = other.status;
        url = other.url;
        body = other.body;
    }
}

struct Answer {
    std::string body;
    std::string contentType;
};

struct MakerServer::Impl {
    MakerServerOptions options;
    std::unique_ptr<httplib::Server> http;
    std::unique_ptr<httplib::SSLServer> https;
    std::unique_ptr<httplib::SSLServer> wrong;
    Certificate goodCert, badCert;
    std::vector<std::thread> threads;
    int httpPort = 0, httpsPort = 0, wrongPort = 0;
    std::string caPath;
    // Empty when the caller chose the folder, so stop never removes a folder it did not make.
    std::string ownedDir;  // removed at the end when the server made it

    // Guards stopping, the received list, the faults, the answers and writes to the log once the
    // listeners run.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool running = false;
    std::vector<ReceivedRequest> received;
    // Keyed by the path without its query and matched exactly; answers works the same way.
    std::map<std::string, Fault> faults;
    std::map<std::string, Answer> answers;
    std::ofstream log;
    SampleContent content;

    void install(httplib::Server& server, bool tls, int workers);
    void handle(const httplib::Request& req, httplib::Response& res, bool tls);
    void writeLog(const ReceivedRequest& r);
    // Sleeps up to `seconds`, cut short when the server stops.
    void sleepFor(double seconds) {
        std::unique_lock lock(mutex);
        // The wait lets go of the mutex, so other requests go on meanwhile. The predicate covers a
        // stop that came before the wait and wake-ups without cause.
        wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }
};

namespace {
std::string queryOf(const std::string& target) {
    size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// Paths are matched as the server sees them: without a query.
std::string pathOnly(const std::string& path) { return path.substr(0, path.find('?')); }

std::string tempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("cc-maker-" + std::to_string(rd()));
        // create_directory returns false for a folder that exists, so one made by another process
        // is not taken over. After 16 tries the result is "".
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p.string();
    }
    return {};
}

bool isIpAddress(const std::string& text) {
    if (text.find(':') != std::string::npos) return true;  // IPv6
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

const char* reasonOf(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}
}  // namespace

void MakerServer::Impl::writeLog(const ReceivedRequest& r) {
    if (!log.is_open()) return;
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    // Pairs in an array keep the order and repeated names, which an object would lose:
    // [["a","1"],["a","2"]].
    for (const auto& [n, v] : r.fields) fields.push_back(nlohmann::ordered_json::array({n, v}));
    nlohmann::ordered_json line = {{"method", r.method}, {"host", r.host}, {"path", r.path}, {"fields", fields}};
    if (!r.query.empty()) line["query"] = r.query;
    // Names and values are whatever a client sent; replace bad UTF-8 rather than fail.
    log << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed per line so that a reader sees each request at once. The caller holds the mutex,
    // which keeps lines from different workers apart.
    log.flush();
}

void MakerServer::Impl::handle(const httplib::Request& req, httplib::Response& res, bool tls) {
    ReceivedRequest r;
    r.method = req.method;
    r.host = req.get_header_value("Host");
    r.path = req.path;
    // The library's path has no query, so it is cut from the raw target.
    r.query = queryOf(req.target);
    r.tls = tls;
    if (!req.body.empty()) r.fields = WWWForm::decode(req.body);

    Fault fault;
    Answer customAnswer;
    bool hasCustom = false;
    {
        // The fault and the answer are copied under the lock, so the slow part below runs without
        // it and a caller may change the maps meanwhile.
        std::lock_guard lock(mutex);
        received.push_back(r);
        writeLog(r);
        if (auto it = faults.find(r.path); it != faults.end()) {
            fault = it->second;
            // A count of 2 goes to 1 on the first request and to 0 on the second, which removes
            // the fault. A count of zero or less never runs out.
            if (it->second.remaining > 0 && --it->second.remaining == 0) faults.erase(it);
        }
        if (auto it = answers.find(r.path); it != answers.end()) {
            customAnswer = it->second;
            hasCustom = true;
        }
    }
    // Comes before the kind is looked at, so a fault that is only a delay still gets the normal
    // answer afterwards.
    if (fault.delaySeconds > 0) sleepFor(fault.delaySeconds);

    // Repeats the host and port the client used, so that links built on it lead back to the same
    // listener.
    std::string base = std::string(tls ? "https://" : "http://") + (r.host.empty() ? "localhost" : r.host);
    switch (fault.kind) {
        case Fault::Kind::Status:
            res.status = fault.status;
            res.set_content(reasonOf(fault.status), "text/plain");
            return;
        case Fault::Kind::NotFoundBody: res.set_content("Not Found", "text/plain"); return;
        case Fault::Kind::OneCharacterBody: res.set_content("1", "text/plain"); return;
        case Fault::Kind::UrlBody: res.set_content(fault.url, "text/plain"); return;
        case Fault::Kind::Body: res.set_content(fault.body, "text/plain"); return;
        case Fault::Kind::DropConnection:
            // The provider refuses to write, so the connection closes after the headers.
            res.set_content_provider(
                1000, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        case Fault::Kind::WrongCertificate:
            // Status 307 makes the client repeat the same method and body, so a POST stays a POST.
            // The target keeps the query.
            res.set_redirect("https://localhost:" + std::to_string(wrongPort) + req.target, 307);
            return;
        case Fault::Kind::HttpRedirect: res.set_redirect(fault.url, 302); return;
        case Fault::Kind::None: break;
    }
    if (hasCustom) {
        res.set_content(customAnswer.body, customAnswer.contentType);
        return;
    }
    SampleAnswer a = content.answer(r, base);
    res.status = a.status;
    if (!a.location.empty()) res.set_header("Location", a.location);
    res.set_content(std::string(a.body.begin(), a.body.end()), a.contentType);
}

void MakerServer::Impl::install(httplib::Server& server, bool tls, int workers) {
    // At least one worker, as a pool without any would never answer.
    size_t n = static_cast<size_t>(std::max(workers, 1));
    // The library deletes the pool when its listening ends.
    server.new_task_queue = [n] { return new httplib::ThreadPool(n); };
    // The library also holds a new connection to this limit for its first request, and a game
    // sends that request only on the frame after it connects: a scene load on a busy machine
    // takes seconds. Five seconds matches the library's read time-out for the rest of a request.
    server.set_keep_alive_timeout(5);
    // Headers and body go out in separate writes; without this, delayed acknowledgements add
    // tens of milliseconds to every answer.
    server.set_tcp_nodelay(true);
    // The handler keeps a plain pointer to Impl, so Impl must outlive the listening threads; stop
    // joins them before it goes away.
    auto h = [this, tls](const httplib::Request& req, httplib::Response& res) { handle(req, res, tls); };
    server.Get(".*", h);
    server.Post(".*", h);
}

MakerServer::MakerServer(MakerServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}
MakerServer::~MakerServer() { stop(); }

// Calling it again while running changes nothing. After a false return no thread is running, and
// the destructor drops what was already built.
bool MakerServer::start() {
    Impl& m = *impl_;
    if (m.running) return true;
    const MakerServerOptions& o = m.options;
    m.stopping = false;
    if (!o.logFile.empty()) {
        m.log.open(o.logFile, std::ios::app);
        if (!m.log) {
            std::fprintf(stderr, "maker server: cannot open log file %s\n", o.logFile.c_str());
            return false;
        }
    }
    m.http = std::make_unique<httplib::Server>();
    m.install(*m.http, false, o.workers);
    // A port above zero is taken as asked or fails; otherwise the system picks a free one. The
    // bind calls give -1 or the port, so one test covers both.
    m.httpPort = o.httpPort > 0 ? (m.http->bind_to_port(o.bindAddress, o.httpPort) ? o.httpPort : -1)
                                : m.http->bind_to_any_port(o.bindAddress);
    if (m.httpPort <= 0) {
        std::fprintf(stderr, "maker server: cannot listen on %s:%d\n", o.bindAddress.c_str(), o.httpPort);
        return false;
    }
    // A negative port turns HTTPS off altogether, while 0 asks for any free port.
    if (o.httpsPort >= 0) {
        std::vector<std::string> ips = {"127.0.0.1", "::1"};
        if (isIpAddress(o.bindAddress) && o.bindAddress != "0.0.0.0" && o.bindAddress != "127.0.0.1")
            ips.push_back(o.bindAddress);
        m.goodCert = Certificate::generate(o.hostNames, ips);
        // Has the same names but its own key, so a client refuses it for lack of trust and not for
        // a wrong host name.
        m.badCert = Certificate::generate(o.hostNames, ips);
        std::string dir = o.certDir;
        if (dir.empty()) dir = m.ownedDir = tempFolder();
        m.caPath = (fs::path(dir) / "maker-ca.pem").string();
        std::ofstream ca(m.caPath, std::ios::trunc);
        ca << m.goodCert.certificatePem();
        // Closed before the test below, so that a write which fails only on flushing counts as
        // well.
        ca.close();
        if (!m.goodCert.valid() || !m.badCert.valid() || !ca) {
            std::fprintf(stderr, "maker server: cannot make the TLS certificate in %s\n", dir.c_str());
            return false;
        }
        m.https = std::make_unique<httplib::SSLServer>(m.goodCert.cert(), m.goodCert.key());
        m.wrong = std::make_unique<httplib::SSLServer>(m.badCert.cert(), m.badCert.key());
        m.install(*m.https, true, o.workers);
        m.install(*m.wrong, true, 4);  // only ever fails handshakes
        m.httpsPort = o.httpsPort > 0 ? (m.https->bind_to_port(o.bindAddress, o.httpsPort) ? o.httpsPort : -1)
                                      : m.https->bind_to_any_port(o.bindAddress);
        m.wrongPort = m.wrong->bind_to_any_port(o.bindAddress);
        if (m.httpsPort <= 0 || m.wrongPort <= 0) {
            std::fprintf(stderr, "maker server: cannot listen for HTTPS on %s:%d\n", o.bindAddress.c_str(), o.httpsPort);
            return false;
        }
    }
    // Threads start only after every bind has worked, so the early returns leave none to join. The
    // casts give the list one type, and a listener that is off stays null.
    for (httplib::Server* s : {m.http.get(), static_cast<httplib::Server*>(m.https.get()),
                               static_cast<httplib::Server*>(m.wrong.get())})
        if (s) m.threads.emplace_back([s] { s->listen_after_bind(); });
    // Waits until each listener accepts, so a caller may connect, or call stop, as soon as start
    // returns.
    for (httplib::Server* s : {m.http.get(), static_cast<httplib::Server*>(m.https.get()),
                               static_cast<httplib::Server*>(m.wrong.get())})
        while (s && !s->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m.running = true;
    return true;
}

// May be called twice or before start: the servers are null then and there are no threads to join.
void MakerServer::stop() {
    Impl& m = *impl_;
    {
        // Set under the lock, or a handler between testing the flag and going to sleep would miss
        // the wake-up.
        std::lock_guard lock(m.mutex);
        m.stopping = true;
    }
    // Delayed handlers must wake before the joins, since a listening thread waits for its workers
    // and would sit out their delays.
    m.wake.notify_all();
    for (httplib::Server* s : {m.http.get(), static_cast<httplib::Server*>(m.https.get()),
                               static_cast<httplib::Server*>(m.wrong.get())})
        if (s) s->stop();
    for (std::thread& t : m.threads) t.join();
    m.threads.clear();
    // Destroyed only after the joins, because the threads use these objects through plain
    // pointers.
    m.http.reset();
    m.https.reset();
    m.wrong.reset();
    m.running = false;
    if (!m.ownedDir.empty()) {
        std::error_code ec;
        fs::remove_all(m.ownedDir, ec);
        m.ownedDir.clear();
    }
}

bool MakerServer::running() const { return impl_->running; }
int MakerServer::httpPort() const { return impl_->httpPort; }
int MakerServer::httpsPort() const { return impl_->httpsPort; }
int MakerServer::wrongCertPort() const { return impl_->wrongPort; }
std::string MakerServer::httpBaseUrl() const { return "http://localhost:" + std::to_string(impl_->httpPort); }
std::string MakerServer::httpsBaseUrl() const { return "https://localhost:" + std::to_string(impl_->httpsPort); }
std::string MakerServer::httpsAltBaseUrl() const { return "https://127.0.0.1:" + std::to_string(impl_->httpsPort); }
std::string MakerServer::wrongCertBaseUrl() const { return "https://localhost:" + std::to_string(impl_->wrongPort); }
std::string MakerServer::caFile() const { return impl_->caPath; }

// Returns a copy, since workers may add requests while the caller reads.
std::vector<ReceivedRequest> MakerServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}
std::vector<ReceivedRequest> MakerServer::requestsTo(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto& r : impl_->received)
        if (r.path == pathOnly(path)) out.push_back(r);
    return out;
}
size_t MakerServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}
void MakerServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}
void MakerServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    // Replaces any earlier fault for the path, along with its remaining count.
    impl_->faults[pathOnly(path)] = std::move(fault);
}
void MakerServer::clearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}
void MakerServer::setAnswer(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[pathOnly(path)] = Answer{std::move(body), std::move(contentType)};
}

void MakerServer::clearAnswers() {
    std::lock_guard lock(impl_->mutex);
    impl_->answers.clear();
}

}  // namespace cc::maker

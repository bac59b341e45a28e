// coconut-cup-server: the local maker server on fixed ports, for browsers, manual testing and
// runs of the game against a server that misbehaves.
//   coconut-cup-server --port N [--https-port M] [--log FILE] [--bind ADDRESS] [--host-name NAME]
//                      [--answer PATH=FILE]... [--fault PATH=MODE]...
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tools/makerserver/MakerServer.h"

namespace {
// Written by the handler and polled by the wait loop at the end of main. The handler does nothing
// but set it, because very little else may be done inside a signal handler; the actual shutdown
// runs on the main thread.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

// An answer file is read whole into memory; anything larger is a mistake on the command line.
constexpr std::streamoff kMaxAnswerFileBytes = std::streamoff{256} * 1024 * 1024;

// Returns the exit status as well as printing, so main can write `return usage()`. Status 2 means
// a bad command line or answer file, 1 that the server did not start, 0 a stop on request.
int usage() {
    std::fprintf(stderr,
                 "usage: coconut-cup-server --port N [--https-port M] [--log FILE] [--bind ADDRESS]\n"
                 "                          [--host-name NAME] [--answer PATH=FILE]... [--fault PATH=MODE]...\n"
                 "  --port N           plain HTTP port (0 picks a free one)\n"
                 "  --https-port M     HTTPS port (default: a free port; -1: no HTTPS)\n"
                 "  --log FILE         append one JSON line per request received\n"
                 "  --host-name NAME   one more name the HTTPS certificate is valid for\n"
                 "  --answer PATH=FILE answer requests to PATH with the bytes of FILE\n"
                 "  --fault PATH=MODE  misbehave on PATH; MODE is delay:MS, status:N, notfound, onechar,\n"
                 "                     redirect:URL, drop or badcert (a delay combines with another mode)\n");
    return 2;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "coconut-cup-server: %s\n", why.c_str());
    return 2;
}

// Accepts -1 to 65535 and leaves `out` alone on failure. Trailing characters are refused: for
// "80x" `end` stops at the x. The -1 is let through for --https-port, so a caller that can't use
// it must reject it itself, as main does for --port.
bool readPort(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < -1 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

// "PATH=VALUE" with a path that starts with "/".
bool splitAssignment(const std::string& text, std::string& path, std::string& value) {
    // Splits at the first "=", so the value may hold more of them but the path can't:
    // "/x.pl=redirect:/y?a=1" gives "/x.pl" and "redirect:/y?a=1".
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || text[0] != '/') return false;
    path = text.substr(0, eq);
    value = text.substr(eq + 1);
    // With an empty value, as in "/x.pl=", both outputs are already overwritten when this returns
    // false.
    return !value.empty();
}

// Goes by the end of the file name alone, case-sensitively: "a.PNG" is served as text/plain, like
// any ending not listed here.
std::string contentTypeOf(const std::string& file) {
    auto endsWith = [&](const char* ext) {
        size_t n = std::strlen(ext);
        return file.size() >= n && file.compare(file.size() - n, n, ext) == 0;
    };
    if (endsWith(".png")) return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
    if (endsWith(".html")) return "text/html; charset=utf-8";
    return "text/plain";
}

bool readFile(const std::string& file, std::string& out, std::string& why) {
    // Opening at the end lets tellg report the file size, which is why the read below must seek
    // back to 0 first.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot read answer file " + file;
        return false;
    }
    std::streamoff size = in.tellg();
    // Checked before the resize, so an oversized file never causes a huge allocation.
    if (size < 0 || size > kMaxAnswerFileBytes) {
        why = "answer file " + file + " is larger than 256 MB";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and succeeds with an empty body.
    if (size > 0 && !in.read(out.data(), size)) {
        why = "cannot read answer file " + file;
        return false;
    }
    return true;
}

struct FileAnswer {
    std::string body;
    std::string contentType;
};
}  // namespace

int main(int argc, char** argv) {
    cc::maker::MakerServerOptions o;
    std::map<std::string, FileAnswer> answers;
    std::map<std::string, cc::maker::Fault> faults;
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value matches no branch and ends in usage().
        bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            if (!readPort(argv[++i], o.httpPort) || o.httpPort < 0) return usage();
            havePort = true;
        } else if (a == "--https-port" && hasValue) {
            if (!readPort(argv[++i], o.httpsPort)) return usage();
        } else if (a == "--log" && hasValue) {
            o.logFile = argv[++i];
        } else if (a == "--bind" && hasValue) {
            o.bindAddress = argv[++i];
        } else if (a == "--host-name" && hasValue) {
            o.hostNames.push_back(argv[++i]);
        } else if (a == "--answer" && hasValue) {
            std::string path, file, why;
            if (!splitAssignment(argv[++i], path, file)) return fail("--answer needs PATH=FILE, e.g. /x.pl=answer.txt");
            // Repeating a path replaces both the body and the type, so the last --answer wins.
            FileAnswer& answer = answers[path];
            if (!readFile(file, answer.body, why)) return fail(why);
            answer.contentType = contentTypeOf(file);
        } else if (a == "--fault" && hasValue) {
            std::string path, mode, why;
            if (!splitAssignment(argv[++i], path, mode)) return fail("--fault needs PATH=MODE, e.g. /x.pl=status:503");
            std::optional<cc::maker::Fault> fault = cc::maker::Fault::parse(mode, &why);
            if (!fault) return fail(why);
            // Faults for one path accumulate rather than replace: "/x.pl=delay:500" and
            // "/x.pl=status:503" both go into the same entry.
            faults[path].merge(*fault);
        } else {
            return usage();
        }
    }
    if (!havePort) return usage();
    // Before the server starts answering: a stop request that comes right after the first answer
    // must end the loop, not kill the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    cc::maker::MakerServer server(o);
    // The bodies can be moved out because `answers` isn't used again. Answers and faults are
    // registered before start(), so they are in place for the first request.
    for (auto& [path, answer] : answers) server.setAnswer(path, std::move(answer.body), answer.contentType);
    for (const auto& [path, fault] : faults) server.setFault(path, fault);
    if (!server.start()) return 1;
    std::printf("coconut-cup-server: %s/\n", server.httpBaseUrl().c_str());
    if (server.httpsPort() > 0)
        std::printf("coconut-cup-server: %s/ (CA file %s)\n", server.httpsBaseUrl().c_str(), server.caFile().c_str());
    // Output to a pipe or file is buffered, so without the flush a script waiting for these
    // addresses could see nothing until the server exits.
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached within about 100 ms of a signal, the length of one sleep.
    server.stop();
    return 0;
}

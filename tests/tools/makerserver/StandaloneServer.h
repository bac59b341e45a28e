#pragma once
// The standalone maker server program for tests: started on free ports with the given options,
// its first lines read for its addresses and CA file, stopped when the object goes.
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace cc::test {

class StandaloneServer {
public:
    StandaloneServer(const char* program, std::vector<std::string> args) {
        bool https = true;
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--https-port" && args[i + 1] == "-1") https = false;
        args.insert(args.begin(), program);
        // Everything the child needs is built before fork: the test process has server threads,
        // and a child that allocates after fork can deadlock on a lock one of them held.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(program, argv.data());
            _exit(127);
        }
        close(out[1]);
        // "coconut-cup-server: http://localhost:P/" then "...: https://localhost:M/ (CA file F)";
        // a program that refused its options prints neither and ends (end of file). A server
        // that says nothing for long is given up on, so a test fails instead of hanging.
        std::string pending;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (http_.empty() || (https && https_.empty())) {
            size_t eol = pending.find('\n');
            if (eol != std::string::npos) {
                readLine(pending.substr(0, eol));
                pending.erase(0, eol + 1);
                continue;
            }
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now())
                               .count());
            pollfd p{out[0], POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) break;
            char chunk[1024];
            ssize_t n = read(out[0], chunk, sizeof chunk);
            if (n <= 0) break;
            pending.append(chunk, size_t(n));
        }
        close(out[0]);
    }
    ~StandaloneServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    StandaloneServer(const StandaloneServer&) = delete;
    StandaloneServer& operator=(const StandaloneServer&) = delete;

    // The exit code of a run that ends by itself (bad options); -1 when it is still running
    // after ten seconds (it is then stopped).
    int exitCode() {
        int status = 0;
        for (int i = 0; i < 1000; ++i) {
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;  // the destructor stops it
    }
    // "http://localhost:P" and "https://localhost:M" ("" when the server did not start).
    const std::string& http() const { return http_; }
    const std::string& https() const { return https_; }
    const std::string& caFile() const { return ca_; }

private:
    void readLine(const std::string& l) {
        size_t at = l.find("http");
        if (at == std::string::npos) return;
        std::string url = l.substr(at, l.find('/', l.find("://", at) + 3) - at);
        if (url.rfind("https://", 0) == 0) {
            https_ = url;
            size_t ca = l.find("(CA file ");
            if (ca != std::string::npos) ca_ = l.substr(ca + 9, l.rfind(')') - ca - 9);
        } else {
            http_ = url;
        }
    }

    pid_t pid_ = -1;
    std::string http_, https_, ca_;
};

}  // namespace cc::test

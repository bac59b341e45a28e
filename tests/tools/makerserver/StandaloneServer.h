#pragma once
// The standalone maker server program for tests: started on free ports with the given options,
// its first lines read for its addresses and CA file, stopped when the object goes.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace cc::test {

class StandaloneServer {
public:
    StandaloneServer(const char* program, std::vector<std::string> args) {
        bool https = true;
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--https-port" && args[i + 1] == "-1") https = false;
        args.insert(args.begin(), program);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program, argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[1024];
        // "coconut-cup-server: http://localhost:P/" then "...: https://localhost:M/ (CA file F)";
        // a program that refused its options prints neither and ends (end of file).
        while (in && (http_.empty() || (https && https_.empty())) && std::fgets(line, sizeof line, in)) {
            std::string l = line;
            size_t at = l.find("http");
            if (at == std::string::npos) continue;
            std::string url = l.substr(at, l.find('/', l.find("://", at) + 3) - at);
            if (url.rfind("https://", 0) == 0) {
                https_ = url;
                size_t ca = l.find("(CA file ");
                if (ca != std::string::npos) ca_ = l.substr(ca + 9, l.rfind(')') - ca - 9);
            } else {
                http_ = url;
            }
        }
        if (in) fclose(in);
    }
    ~StandaloneServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    StandaloneServer(const StandaloneServer&) = delete;
    StandaloneServer& operator=(const StandaloneServer&) = delete;

    // The exit code of a run that ends by itself (bad options).
    int exitCode() {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // "http://localhost:P" and "https://localhost:M" ("" when the server did not start).
    const std::string& http() const { return http_; }
    const std::string& https() const { return https_; }
    const std::string& caFile() const { return ca_; }

private:
    pid_t pid_ = -1;
    std::string http_, https_, ca_;
};

}  // namespace cc::test
